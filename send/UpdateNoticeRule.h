#pragma once

#include <QString>
#include <optional>

namespace velomi {

// When the send screen tells the user, once after an update, about the saved messages.
struct UpdateNoticeRule {
    // Due when no version was recorded yet but the app had been opened before (an update from a
    // version that kept only the open counter), or when `current` is numerically greater than
    // the recorded version. A downgrade or the same version is never due.
    static bool isDue(bool hadOpenedBefore, const std::optional<QString>& installed, const QString& current);
    // Due, and not yet answered for exactly this version.
    static bool shouldShow(bool hadOpenedBefore, const std::optional<QString>& installed,
        const std::optional<QString>& lastSeen, const QString& current);
};

} // namespace velomi
