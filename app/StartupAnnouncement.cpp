/*
 * Decodes the remote-configuration JSON of a start-up notice into StartupAnnouncement, member by
 * member. Three typed readers share one rule: an absent or null member keeps the default, and a
 * mistyped one fails. decode chains them with &&, so the first failure skips the remaining readers
 * and voids the whole result. Members with other names are never read.
 */
#include "app/StartupAnnouncement.h"

#include "platform/foundation/WholeCharacters.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velomi {

namespace {

// Each reader leaves the field untouched for an absent or null member and returns false for a
// member of the wrong type.
bool readBool(const QJsonObject& object, const char* name, bool& field)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return false;
    field = value.toBool();
    return true;
}

bool readString(const QJsonObject& object, const char* name, std::optional<QString>& field)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

bool readText(
    const QJsonObject& object, const char* name, qsizetype limit, std::optional<LocalizedText>& field)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isObject())
        return false;
    LocalizedText text;
    const QJsonObject members = value.toObject();
    // Every member of a text object must be a string. A single number among them fails the whole
    // text, and keys are kept exactly as sent.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!it.value().isString())
            return false;
        // Each language's text is capped here by the field's limit, for example kMessageLimit for
        // "message".
        text.values.insert(it.key(), limitedText(it.value().toString(), limit));
    }
    // The field is assigned only after every member has passed.
    field = std::move(text);
    return true;
}

} // namespace

std::optional<StartupAnnouncement> StartupAnnouncement::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Parse errors and top-level arrays or scalars both give nullopt.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    StartupAnnouncement announcement;
    // A present but mistyped member, such as "enabled" sent as the string "true", ends the chain
    // at its reader. The partly filled struct is then dropped.
    const bool valid = readBool(object, "enabled", announcement.enabled)
        && readString(object, "id", announcement.id) && readBool(object, "blocking", announcement.blocking)
        && readString(object, "minSupportedVersion", announcement.minSupportedVersion)
        && readText(object, "title", kTitleLimit, announcement.title)
        && readText(object, "message", kMessageLimit, announcement.message)
        && readText(object, "primaryButton", kButtonLimit, announcement.primaryButton)
        && readString(object, "primaryURL", announcement.primaryURL)
        && readText(object, "secondaryButton", kButtonLimit, announcement.secondaryButton);
    if (!valid)
        return std::nullopt;
    return announcement;
}

} // namespace velomi
