#pragma once

#include <QCoreApplication>

namespace velomi {

// The app's default strings table. `Localizable::tr("Cancel")` looks the English text up in the
// "Localizable" context where Qt's extractor (lupdate) finds it; a text picked at run time from a
// table is marked where it is written, with QT_TRANSLATE_NOOP("Localizable", ...). A role comment
// for translators goes on the line before, as `//:`.
class Localizable {
    Q_DECLARE_TR_FUNCTIONS(Localizable)
};

} // namespace velomi
