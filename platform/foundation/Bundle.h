#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace velomi {

// The app's bundle: the information property list and the resources compiled in through the
// Qt resource system (paths under ":/", relative to the resources folder).
class Bundle {
public:
    static Bundle& main();

    static constexpr const char* kShortVersionKey = "CFBundleShortVersionString";
    static constexpr const char* kVersionKey = "CFBundleVersion";
    static constexpr const char* kDisplayNameKey = "CFBundleDisplayName";
    static constexpr const char* kNameKey = "CFBundleName";

    // An invalid variant for a key the list does not hold.
    QVariant infoValue(const QString& key) const;
    QVariantMap infoDictionary() const { return m_info; }
    QString shortVersion() const { return infoValue(QString::fromLatin1(kShortVersionKey)).toString(); }
    QString buildVersion() const { return infoValue(QString::fromLatin1(kVersionKey)).toString(); }

    // Tests may change or remove (invalid variant) a value; resetInfoForTesting restores all.
    void setInfoValueForTesting(const QString& key, const QVariant& value);
    void resetInfoForTesting();

    // ":/<subdirectory>/<name>.<extension>" when that resource exists, else nullopt. An empty
    // extension means the name is complete.
    std::optional<QString> resourcePath(
        const QString& name, const QString& extension = {}, const QString& subdirectory = {}) const;
    std::optional<QByteArray> resourceData(
        const QString& name, const QString& extension = {}, const QString& subdirectory = {}) const;

private:
    Bundle();

    QVariantMap m_info;
};

} // namespace velomi
