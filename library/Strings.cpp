/*
 * Loads the app's compiled-in translations and installs them on the application, keeping them in a
 * static list so the whole set can be removed together. Each install first removes the previous
 * set, then installs English followed by the locale's language.
 */
#include "library/Strings.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>
#include <vector>

namespace velomi {

namespace {

std::vector<std::unique_ptr<QTranslator>>& installedTranslators()
{
    // Owns the translators: QCoreApplication only holds pointers, so each one must stay alive
    // until it is removed.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

std::unique_ptr<QTranslator> loadTranslator(const QString& language)
{
    auto translator = std::make_unique<QTranslator>();
    // A missing or unreadable file yields nullptr, and that language is simply left out.
    if (!translator->load(QStringLiteral(":/translations/velomi_") + language + QStringLiteral(".qm")))
        return nullptr;
    return translator;
}

} // namespace

bool Strings::installTranslations(const QLocale& locale)
{
    removeTranslations();
    auto& translators = installedTranslators();
    auto english = loadTranslator(QStringLiteral("en"));
    const bool hasEnglish = english != nullptr;
    if (english)
        translators.push_back(std::move(english));
    // Installed last, so it is asked first; keys it lacks fall through to English.
    const QString language = QLocale::languageToCode(locale.language());
    // An empty language code, or English itself, loads nothing more, so English is never installed
    // twice.
    if (language != QLatin1String("en") && !language.isEmpty()) {
        if (auto localized = loadTranslator(language))
            translators.push_back(std::move(localized));
    }
    for (const auto& translator : translators)
        QCoreApplication::installTranslator(translator.get());
    return hasEnglish;
}

void Strings::removeTranslations()
{
    auto& translators = installedTranslators();
    for (const auto& translator : translators)
        QCoreApplication::removeTranslator(translator.get());
    translators.clear();
}

} // namespace velomi
