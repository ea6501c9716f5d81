/*
 * Default hooks: launching reports success, and each session gets a configuration named "Default
 * Configuration" with the session's own role.
 */
#include "platform/host/ApplicationDelegate.h"

namespace velomi {

bool ApplicationDelegate::didFinishLaunching(Application&, const QVariantMap&)
{
    return true;
}

SceneConfiguration ApplicationDelegate::configurationForConnecting(Application&, const SceneSession& session)
{
    return { QStringLiteral("Default Configuration"), session.role(), {} };
}

} // namespace velomi
