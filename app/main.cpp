#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/accessibility/DesktopSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/host/Application.h"
#include "platform/host/ApplicationMain.h"
#include "send/PhoneNumberLibraryLoad.h"
#include "services/AppContext.h"

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Velomi"));
    const int status = velomi::runApplication(argc, argv, [](const velomi::PlatformContext& process) {
        velomi::AccessibilityBridge::install();
        velomi::DesktopSettings::follow(process.accessibility);
        // Shadows rendered by an earlier launch are drawn from disk; a new version renders its own.
        // Set here, not with the rest of the start-up, so tests never write the user's cache.
        const velomi::Bundle& bundle = velomi::Bundle::main();
        velomi::PlatformContext platform = process;
        platform.pictures = std::make_shared<velomi::PictureDiskCache>(
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                + QStringLiteral("/velomi"),
            bundle.shortVersion() + u'-' + bundle.buildVersion() + u'-' + QString::fromLatin1(qVersion()));
        velomi::Application::shared().setContext(platform);
        return velomi::AppStartup::makeApplicationDelegate(velomi::AppContext { platform });
    });
    velomi::PhoneNumberLibraryLoad::wait();
    return status;
}
