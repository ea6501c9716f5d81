/*
 * Forwards each SettingChanged signal from the portal to DesktopSettings::apply, with the D-Bus
 * variant already opened once.
 */
#include "platform/accessibility/PortalSettingsListener.h"

#include "platform/accessibility/DesktopSettings.h"

namespace velomi {

void PortalSettingsListener::settingChanged(
    const QString& settingsNamespace, const QString& key, const QDBusVariant& value)
{
    DesktopSettings::apply(settingsNamespace, key, value.variant());
}

} // namespace velomi
