#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The current locale as the app reads it.
class LocaleInfo {
public:
    // The ISO 3166 two-letter region of QLocale::system(), or the empty text when the locale
    // names none (the C and POSIX locales) or names it otherwise than by two letters. A test
    // override wins, under the same rule.
    static QString regionCode();

    // nullopt goes back to the system locale; the empty text means "no region".
    static void setRegionCodeForTesting(std::optional<QString> regionCode);
};

} // namespace velomi
