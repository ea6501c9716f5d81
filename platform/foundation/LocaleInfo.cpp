#include "platform/foundation/LocaleInfo.h"

#include <QLocale>
#include <algorithm>

namespace velomi {

namespace {

std::optional<QString>& overridden()
{
    static std::optional<QString> regionCode;
    return regionCode;
}

} // namespace

QString LocaleInfo::regionCode()
{
    QString code;
    if (overridden())
        code = *overridden();
    else if (const QLocale::Territory territory = QLocale::system().territory();
             territory != QLocale::AnyTerritory)
        code = QLocale::territoryToCode(territory);
    // Qt names some territories by their UN M.49 number ("419" for es_419), which is no region
    // code: treated as no region rather than as a region the phone-number library does not know.
    const bool twoLetters = code.size() == 2
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    return twoLetters ? code : QString();
}

void LocaleInfo::setRegionCodeForTesting(std::optional<QString> regionCode)
{
    overridden() = std::move(regionCode);
}

} // namespace velomi
