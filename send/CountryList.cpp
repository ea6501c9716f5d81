/*
 * Builds and searches the calling-code picker's list. Region codes come from the generated table.
 * Each is paired with its calling code and a name in the given locale through ICU, and the list is
 * sorted by a collator for that locale. The C locale is read as English both for names and for
 * order. Filtering compares lower-cased, NFC-normalised text so that precomposed and decomposed
 * forms of a name match.
 */
#include "send/CountryList.h"

#include "send/CallingCodeTable.h"

#include <QCollator>
#include <algorithm>
#include <string>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace velomi {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    // Both converters copy UTF-16 code units as they are, since QString and ICU share that
    // encoding.
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The full default case mapping, then NFC, so that the two sides of a containment test agree
// (QString::toLower maps per code unit and leaves decomposed forms as they are).
QString lowerCased(const QString& text)
{
    icu::UnicodeString unicode = toIcu(text);
    unicode.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If the NFC instance cannot be obtained, or normalising fails, the case-mapped text is
    // returned without normalisation.
    if (U_FAILURE(status))
        return fromIcu(unicode);
    const icu::UnicodeString normalized = nfc->normalize(unicode, status);
    return U_FAILURE(status) ? fromIcu(unicode) : fromIcu(normalized);
}

icu::Locale icuLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return icu::Locale::getEnglish();
    // A locale name such as "de_DE" is passed to ICU as its locale id.
    return icu::Locale(locale.name().toStdString().c_str());
}

} // namespace

QStringList phoneNumberRegionCodes()
{
    const auto regions = regionCallingCodes();
    QStringList codes;
    codes.reserve(static_cast<qsizetype>(regions.size()));
    for (const RegionCallingCode& entry : regions)
        codes.append(QString::fromLatin1(entry.region));
    return codes;
}

QString localizedRegionName(const QString& regionCode, const QLocale& locale)
{
    const icu::Locale region("", regionCode.toStdString().c_str());
    // A code that ICU cannot take as a region gives the empty name, which loadCountries replaces
    // with the code itself.
    if (region.isBogus())
        return {};
    icu::UnicodeString name;
    region.getDisplayCountry(icuLocale(locale), name);
    return fromIcu(name);
}

QList<Country> loadCountries(const QStringList& regionCodes, const QLocale& locale)
{
    QList<Country> countries;
    countries.reserve(regionCodes.size());
    for (const QString& regionCode : regionCodes) {
        const int callingCode = callingCodeOfRegion(regionCode.toStdString());
        // Codes without a table entry give 0 and are left out, which keeps every callingCode
        // positive; the match is exact, so "us" is dropped.
        if (callingCode <= 0)
            continue;
        QString name = localizedRegionName(regionCode, locale);
        if (name.isEmpty())
            name = regionCode;
        countries.append({ name, regionCode, QString::number(callingCode) });
    }
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps the input order of names that the collator treats as equal, such as names
    // that differ only in case.
    std::stable_sort(countries.begin(), countries.end(),
        [&collator](const Country& a, const Country& b) { return collator.compare(a.name, b.name) < 0; });
    return countries;
}

QList<Country> filterCountries(const QList<Country>& countries, const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return countries;
    const QString needle = lowerCased(trimmed);
    QList<Country> matches;
    for (const Country& country : countries) {
        // The calling code is compared with the query as typed, so "4" matches every code that
        // holds a 4, but "+44" matches no code.
        if (lowerCased(country.name).contains(needle) || country.callingCode.contains(needle)
            || lowerCased(country.regionCode).contains(needle))
            matches.append(country);
    }
    return matches;
}

bool isCountryMarked(const Country& country, const std::optional<QString>& selectedCallingCode)
{
    if (!selectedCallingCode)
        return false;
    QString selected = *selectedCallingCode;
    // Every plus sign is removed, so a selection of "+44" marks the entry whose code is "44".
    selected.remove(u'+');
    return country.callingCode == selected;
}

QString countryCallingCodeText(const Country& country)
{
    return u'+' + country.callingCode;
}

} // namespace velomi
