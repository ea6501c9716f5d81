/*
 * Decides whether a remote notice is due and picks its visible text. loadAnnouncement reads and
 * decodes the configuration string. shouldPresent checks the enabled flag, the minimum version and
 * the stored seen id, in that order. currentText picks a language through languageCode.
 */
#include "app/StartupAnnouncementRule.h"

#include "kit/PreferenceKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NumericCompare.h"
#include "platform/foundation/Preferences.h"
#include "services/RemoteConfig.h"

#include <QLocale>

namespace velomi {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

std::optional<StartupAnnouncement> loadAnnouncement(const RemoteConfig& client, const QString& key)
{
    const QString value = client.stringValue(key);
    if (value.isEmpty())
        return std::nullopt;
    return StartupAnnouncement::decode(value.toUtf8());
}

QString languageCode(const QString& localeIdentifier)
{
    qsizetype end = 0;
    // Counts the leading ASCII letters. For example, "zh-Hans-CN" stops at end = 2, on the '-'.
    while (end < localeIdentifier.size() && isAsciiLetter(localeIdentifier[end]))
        ++end;
    // The letters must end the identifier or be followed by a separator. "en1" has end = 2
    // followed by '1', so it gives the empty text.
    const bool subtagEnds = end == localeIdentifier.size() || localeIdentifier[end] == u'-'
        || localeIdentifier[end] == u'_' || localeIdentifier[end] == u'.' || localeIdentifier[end] == u'@';
    // BCP 47 language subtags have 2-3 letters, or 5-8 for registered ones; "C" and "POSIX"
    // name no language.
    const bool validLength = (end >= 2 && end <= 3) || (end >= 5 && end <= 8);
    // "C" (end = 1) fails the length test. "POSIX" (end = 5) passes it and is caught just below.
    if (!subtagEnds || !validLength)
        return {};
    const QString code = localeIdentifier.left(end).toLower();
    return code == QLatin1String("posix") ? QString() : code;
}

QString currentText(const LocalizedText& text, const QStringList& languages)
{
    // Only the first preferred language is tried; later ones are never consulted.
    QString code = languages.isEmpty() ? QString() : languageCode(languages.first());
    if (code.isEmpty())
        code = QStringLiteral("en");
    if (const auto it = text.values.constFind(code); it != text.values.cend())
        return *it;
    return text.values.value(QStringLiteral("default"));
}

QString currentAppVersion(const Bundle& bundle)
{
    const QVariant version = bundle.infoValue(QString::fromLatin1(Bundle::kShortVersionKey));
    return version.typeId() == QMetaType::QString ? version.toString() : QString();
}

bool wasSeen(const QString& id, const Preferences& preferences)
{
    const QJsonValue stored
        = preferences.object(QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID));
    // A stored value that is not a string counts as unseen.
    return stored.isString() && stored.toString() == id;
}

bool shouldPresent(
    const StartupAnnouncement& announcement, const Preferences& preferences, const Bundle& bundle)
{
    if (!announcement.enabled)
        return false;
    // An app version at or above the minimum, by compareNumerically, ends the notice. An unset or
    // empty minimum never does.
    if (announcement.minSupportedVersion && !announcement.minSupportedVersion->isEmpty()
        && compareNumerically(currentAppVersion(bundle), *announcement.minSupportedVersion) >= 0)
        return false;
    // A blocking notice ignores the seen id, so it returns at every check while it is enabled and
    // the app stays below the minimum.
    if (announcement.blocking)
        return true;
    if (!announcement.id)
        return true;
    // A non-blocking notice with an id shows until that id is stored as seen.
    return !wasSeen(*announcement.id, preferences);
}

} // namespace velomi
