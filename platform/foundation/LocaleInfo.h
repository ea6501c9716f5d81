#pragma once

#include <QString>
#include <QStringList>

namespace velomi {

// The locale as the app reads it: main takes the system's; a test names a region and languages.
class LocaleInfo {
public:
    // The locale of QLocale::system().
    [[nodiscard]] static LocaleInfo system();
    // Any text; one that is no two-letter region code reads as no region.
    explicit LocaleInfo(QString regionCode, QStringList preferredLanguages = {})
        : m_regionCode(std::move(regionCode))
        , m_preferredLanguages(std::move(preferredLanguages))
    {
    }

    // The ISO 3166 two-letter region, or the empty text when the locale names none (the C and
    // POSIX locales) or names it otherwise than by two letters.
    [[nodiscard]] QString regionCode() const;
    // The user's preferred languages, first choice first (locale identifiers such as "de-AT").
    [[nodiscard]] const QStringList& preferredLanguages() const { return m_preferredLanguages; }

private:
    QString m_regionCode;
    QStringList m_preferredLanguages;
};

} // namespace velomi
