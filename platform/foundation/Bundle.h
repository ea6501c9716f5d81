#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace velomi {

// The app's bundle: the information property list and the resources compiled in through the
// Qt resource system (paths under ":/", relative to the resources folder). The app's is main();
// a test makes one with the information it needs and hands it to what reads it.
class Bundle {
public:
    // The list built into the app.
    static const Bundle& main();
    explicit Bundle(QVariantMap info = builtInInfo());
    [[nodiscard]] static QVariantMap builtInInfo();

    static constexpr const char* kShortVersionKey = "CFBundleShortVersionString";
    static constexpr const char* kVersionKey = "CFBundleVersion";
    static constexpr const char* kDisplayNameKey = "CFBundleDisplayName";
    static constexpr const char* kNameKey = "CFBundleName";

    // An invalid variant for a key the list does not hold.
    QVariant infoValue(const QString& key) const;
    QVariantMap infoDictionary() const { return m_info; }
    QString shortVersion() const { return infoValue(QString::fromLatin1(kShortVersionKey)).toString(); }
    QString buildVersion() const { return infoValue(QString::fromLatin1(kVersionKey)).toString(); }

    // This bundle with one value changed, or removed by an invalid variant.
    [[nodiscard]] Bundle withInfoValue(const QString& key, const QVariant& value) const;

    // ":/<subdirectory>/<name>.<extension>" when that resource exists, else nullopt. An empty
    // extension means the name is complete.
    std::optional<QString> resourcePath(
        const QString& name, const QString& extension = {}, const QString& subdirectory = {}) const;
    std::optional<QByteArray> resourceData(
        const QString& name, const QString& extension = {}, const QString& subdirectory = {}) const;

private:
    QVariantMap m_info;
};

} // namespace velomi
