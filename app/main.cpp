#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/accessibility/DesktopSettings.h"
#include "platform/host/ApplicationMain.h"
#include "send/PhoneNumberLibraryLoad.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Velomi"));
    const int status = velomi::runApplication(argc, argv, [] {
        velomi::AccessibilityBridge::install();
        velomi::DesktopSettings::follow();
        return velomi::AppStartup::makeApplicationDelegate();
    });
    velomi::PhoneNumberLibraryLoad::wait();
    return status;
}
