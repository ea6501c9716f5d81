#pragma once

#include <QString>
#include <vector>

namespace velomi {

// Spoken announcements for screen-reader users. There is no screen reader to hand them to on
// this platform yet, so they are kept in order for tests (and a debug overlay) to read back.
class AccessibilityAnnouncer {
public:
    static void post(const QString& text);
    [[nodiscard]] static const std::vector<QString>& announcements();
    static void clear();
};

} // namespace velomi
