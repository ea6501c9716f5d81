#include "platform/foundation/LocaleInfo.h"

#include <QLocale>
#include <algorithm>

namespace velomi {

LocaleInfo LocaleInfo::system()
{
    const QLocale system = QLocale::system();
    const QLocale::Territory territory = system.territory();
    return LocaleInfo(territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory),
        system.uiLanguages());
}

QString LocaleInfo::regionCode() const
{
    // Qt names some territories by their UN M.49 number ("419" for es_419), which is no region
    // code: treated as no region rather than as a region the phone-number library does not know.
    const bool twoLetters = m_regionCode.size() == 2
        && std::all_of(
            m_regionCode.begin(), m_regionCode.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    return twoLetters ? m_regionCode : QString();
}

} // namespace velomi
