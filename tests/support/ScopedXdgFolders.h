#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <array>

namespace velomi::test {

// Points the XDG configuration and data variables at folders under `root` (data folders as a
// list separated by ':') and puts the variables back as they were when it goes.
class ScopedXdgFolders {
public:
    ScopedXdgFolders(const QDir& root, const QString& dataDirs)
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i)
            m_saved[i] = qgetenv(kVariables[i]);
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config-home")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("config-system")).toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data-home")).toUtf8());
        QStringList dirs;
        for (const QString& name : dataDirs.split(u':'))
            dirs.append(root.filePath(name));
        qputenv("XDG_DATA_DIRS", dirs.join(u':').toUtf8());
    }
    ScopedXdgFolders(const ScopedXdgFolders&) = delete;
    ScopedXdgFolders& operator=(const ScopedXdgFolders&) = delete;
    ~ScopedXdgFolders()
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_saved[i]);
        }
    }

private:
    static constexpr std::array<const char*, 4> kVariables
        = { "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS" };
    std::array<QByteArray, 4> m_saved;
};

} // namespace velomi::test
