#pragma once

#include <QLocale>

namespace velomi {

// Installs the app's compiled-in translations (":/translations/velomi_<language>.qm") on the
// application. English is always installed underneath: it carries the texts of keys that are
// not their own English text, such as template keys. Needs the resources registered
// (initResources) and a QCoreApplication. Installing again replaces the previous set.
class Strings {
public:
    // False when the English translation could not be loaded.
    static bool installTranslations(const QLocale& locale = QLocale::system());
    static void removeTranslations();
};

} // namespace velomi
