#include "platform/foundation/LocaleInfo.h"

#include <QLocale>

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
    if (overridden())
        return *overridden();
    const QLocale::Territory territory = QLocale::system().territory();
    if (territory == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(territory);
}

void LocaleInfo::setRegionCodeForTesting(std::optional<QString> regionCode)
{
    overridden() = std::move(regionCode);
}

} // namespace velomi
