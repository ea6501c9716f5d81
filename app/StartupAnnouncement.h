#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace velomi {

// A text in several languages: language code (lower-case, as "en" or "pt") or "default" to text.
struct LocalizedText {
    QMap<QString, QString> values;

    friend bool operator==(const LocalizedText&, const LocalizedText&) = default;
};

// A notice that remote configuration can put in front of the user at start-up (the kill switch
// and the start-up announcement share this form). Absent and JSON null members read as the
// defaults below.
struct StartupAnnouncement {
    bool enabled = false;
    std::optional<QString> id;
    bool blocking = false;
    std::optional<QString> minSupportedVersion;
    std::optional<LocalizedText> title;
    std::optional<LocalizedText> message;
    std::optional<LocalizedText> primaryButton;
    std::optional<QString> primaryURL;
    std::optional<LocalizedText> secondaryButton;

    friend bool operator==(const StartupAnnouncement&, const StartupAnnouncement&) = default;

    // The longest texts kept, in UTF-16 units: a longer one is cut at a whole character and ends
    // with an ellipsis, so the card lays out within a frame however much the server sends.
    static constexpr qsizetype kTitleLimit = 150;
    static constexpr qsizetype kMessageLimit = 2000;
    static constexpr qsizetype kButtonLimit = 50;

    // Decodes one UTF-8 JSON object. nullopt when it is not JSON, not an object, or when any
    // present non-null member has another type than its field: Booleans must be true or false,
    // texts objects of strings, the rest strings. One bad member voids the whole value. Texts
    // are cut to their limits above.
    static std::optional<StartupAnnouncement> decode(const QByteArray& json);
};

} // namespace velomi
