#pragma once

#include "send/Country.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

// Every region the phone-number library knows, in its (alphabetical) order.
QStringList phoneNumberRegionCodes();

// The region's name in the language of `locale` (ICU display names); the empty text when ICU has
// none. The C locale names regions in English.
QString localizedRegionName(const QString& regionCode, const QLocale& locale = QLocale());

// One Country per region code that has a calling code (others are left out), named in the
// language of `locale` and sorted by name with the locale's case-insensitive collation. The
// sort is stable: equal names keep the order of `regionCodes`.
QList<Country> loadCountries(const QStringList& regionCodes, const QLocale& locale = QLocale());

// The entries whose lower-cased name, calling code or lower-cased region code contains the
// trimmed, lower-cased query, in their order; all of them for a blank query. Plus signs in the
// query are kept, so "+49" matches calling codes of no entry.
QList<Country> filterCountries(const QList<Country>& countries, const QString& query);

// Whether the row of `country` carries the mark: the selected code with every plus sign removed
// (nothing trimmed) equals its calling code.
bool isCountryMarked(const Country& country, const std::optional<QString>& selectedCallingCode);

// The calling code as a row shows it: "+" and the digits.
QString countryCallingCodeText(const Country& country);

} // namespace velomi
