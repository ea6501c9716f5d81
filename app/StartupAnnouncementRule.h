#pragma once

#include "app/StartupAnnouncement.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

class Bundle;
class Preferences;
class RemoteConfig;

// The announcement under `key` of remote configuration; nullopt when its string value is empty
// or does not decode. Nothing is logged.
std::optional<StartupAnnouncement> loadAnnouncement(const RemoteConfig& client, const QString& key);

// The text for the first of the user's preferred languages (English when there is none), else
// its "default" member, else the empty text (no fallback to "en"). Member names match exactly.
QString currentText(const LocalizedText& text, const QStringList& languages);

// The bundle's short version when it is a string; the empty text otherwise.
QString currentAppVersion(const Bundle& bundle);

// True exactly when the id of the last acted-on announcement is stored and equals `id`.
bool wasSeen(const QString& id, const Preferences& preferences);

// Whether the announcement is due now: enabled, below its minimum version (when one is set),
// and then blocking, without id, or not yet seen. The app's version is the bundle's.
bool shouldPresent(
    const StartupAnnouncement& announcement, const Preferences& preferences, const Bundle& bundle);

// The language subtag of a locale identifier, lower-cased ("de-AT" and "de_AT" give "de",
// "zh-Hans-CN" gives "zh"); the empty text when it has none ("C", "POSIX", "").
QString languageCode(const QString& localeIdentifier);

} // namespace velomi
