/*
 * Turns calling-code and region text into display forms: a normalised "+code" text, the default
 * code from preferences or the region, and a flag emoji. A flag comes from a region code through
 * regional-indicator code points, or from a calling code by first looking up its main region in
 * the generated table. Input that does not give a two-letter region shows the globe. Grapheme
 * clusters, case and numeric types are judged by Unicode rules through Qt's boundary finder and
 * ICU.
 */
#include "send/CallingCode.h"

#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "send/CallingCodeTable.h"

#include <QTextBoundaryFinder>
#include <limits>
#include <string>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace velomi {

namespace {

// Added to an ASCII capital to reach its regional indicator: 'U' (85) becomes 127482, which is
// U+1F1FA.
constexpr char32_t kRegionalIndicatorOffset = 127397;

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString upperCased(const QString& text)
{
    icu::UnicodeString unicode(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    unicode.toUpper(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

bool isTwoLetterCode(const QString& regionCode)
{
    // Counted by grapheme clusters, so a letter with a combining mark counts once; "USA" and "U"
    // fail here.
    if (graphemeCount(regionCode) != 2)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, regionCode);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        // A character counts as a letter by its first code point, the base of the cluster.
        const char32_t base = QStringView(regionCode).mid(start, end - start).toUcs4().value(0);
        if (!u_isalpha(static_cast<UChar32>(base)))
            return false;
        start = end;
    }
    return true;
}

// From the table built from the library's metadata: the first frame shows a flag without
// loading the library.
QString mainRegionOf(qint64 callingCode)
{
    // Codes above the int range become 0 before the lookup, so they get the table's no-region
    // answer instead of being truncated.
    const std::string_view region = mainRegionOfCallingCode(
        callingCode > std::numeric_limits<int>::max() ? 0 : static_cast<int>(callingCode));
    return QString::fromLatin1(region.data(), qsizetype(region.size()));
}

} // namespace

QString callingCodeText(const QString& text)
{
    // For example " +44 " becomes "44" and then "+44", while "++" leaves nothing and gives the
    // empty text.
    QString remainder = text.trimmed();
    remainder.remove(u'+');
    if (remainder.isEmpty())
        return {};
    return u'+' + remainder;
}

QString currentCallingCode(const Preferences& preferences, const QString& regionCode)
{
    // Tested before trimming: a stored value of only blanks gives the empty text, not the region.
    const auto stored = preferences.string(QString::fromLatin1(PreferenceKeys::defaultCountryCode));
    if (stored && !stored->isEmpty())
        return callingCodeText(*stored);
    if (regionCode.isEmpty())
        return {};
    // A region the table does not know gives 0, so this returns "+0".
    const int code = callingCodeOfRegion(regionCode.toStdString());
    return callingCodeText(QString::number(code));
}

QString flagEmoji(const QString& regionCode)
{
    QString flag;
    for (const char32_t scalar : regionCode.toUcs4()) {
        const char32_t shifted = scalar + kRegionalIndicatorOffset;
        // A shift past the last Unicode scalar is skipped instead of forming an invalid code
        // point.
        if (shifted <= 0x10FFFF)
            flag += QString::fromUcs4(&shifted, 1);
    }
    return flag;
}

QString flagEmojiForRegion(const QString& regionCode)
{
    if (!isTwoLetterCode(regionCode))
        return QString::fromUtf16(kGlobeFlag);
    // Upper-cased because the regional indicators are only reached from capitals; the ICU root
    // locale applies no language-specific case rule.
    return flagEmoji(upperCased(regionCode));
}

QString mainRegionForCallingCode(const QString& callingCode)
{
    // Keeps every character with a numeric type, so "+1 (242)" gives "1242"; the loop below then
    // rejects fractions or non-ASCII digits that pass this step.
    QString digits;
    for (const char32_t scalar : callingCode.toUcs4())
        if (u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            digits += QString::fromUcs4(&scalar, 1);
    if (digits.isEmpty())
        return {};
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return {};
        const int digit = c.unicode() - u'0';
        // Checks before multiplying that value * 10 + digit still fits in qint64; a number too
        // long to fit returns the empty text.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return {};
        value = value * 10 + digit;
    }
    return mainRegionOf(value);
}

QString flagEmojiForCallingCode(const QString& callingCode)
{
    const QString region = mainRegionForCallingCode(callingCode);
    // The region "001" holds no letters, so flagEmojiForRegion shows the globe for it.
    return region.isEmpty() ? QString::fromUtf16(kGlobeFlag) : flagEmojiForRegion(region);
}

} // namespace velomi
