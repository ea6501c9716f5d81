#pragma once

#include <QString>
#include <memory>

namespace velomi {

enum class SceneRole { WindowApplication };

// The system's record of one scene: it outlives nothing but names the role and the configuration
// the application delegate chose for it.
class SceneSession {
public:
    static std::shared_ptr<SceneSession> create(SceneRole role, QString persistentIdentifier);

    [[nodiscard]] SceneRole role() const { return m_role; }
    [[nodiscard]] const QString& persistentIdentifier() const { return m_persistentIdentifier; }
    [[nodiscard]] const QString& configurationName() const { return m_configurationName; }
    void setConfigurationName(QString name) { m_configurationName = std::move(name); }

protected:
    SceneSession(SceneRole role, QString persistentIdentifier);

private:
    SceneRole m_role = SceneRole::WindowApplication;
    QString m_persistentIdentifier;
    QString m_configurationName;
};

} // namespace velomi
