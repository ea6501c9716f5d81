#pragma once

#include <QString>

namespace velomi {

// The locale as the app reads it: main takes the system's; a test names a region.
class LocaleInfo {
public:
    // The locale of QLocale::system().
    [[nodiscard]] static LocaleInfo system();
    // Any text; one that is no two-letter region code reads as no region.
    explicit LocaleInfo(QString regionCode)
        : m_regionCode(std::move(regionCode))
    {
    }

    // The ISO 3166 two-letter region, or the empty text when the locale names none (the C and
    // POSIX locales) or names it otherwise than by two letters.
    [[nodiscard]] QString regionCode() const;

private:
    QString m_regionCode;
};

} // namespace velomi
