#pragma once

#include <QDBusVariant>
#include <QObject>

namespace velomi {

// Receives the Settings portal's SettingChanged signal (QtDBus delivers signals to slots only).
class PortalSettingsListener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    void settingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);
};

} // namespace velomi
