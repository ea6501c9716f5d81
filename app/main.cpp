#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/host/ApplicationMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Velomi"));
    return velomi::runApplication(argc, argv, [] {
        velomi::AccessibilityBridge::install();
        return velomi::AppStartup::makeApplicationDelegate();
    });
}
