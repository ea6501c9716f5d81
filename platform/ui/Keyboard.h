#pragma once

#include "platform/graphics/Geometry.h"

#include <QString>
#include <optional>

namespace velomi {

class NotificationCenter;
struct Notification;

// The on-screen keyboard's notifications. A desktop has no on-screen keyboard, so the toolkit
// never posts them itself; screens still observe them (keeping content above a keyboard), and
// tests and a future host with a virtual keyboard post them through the functions below.
class Keyboard {
public:
    // Posted before the keyboard moves or resizes; the user info carries its end frame.
    static const QString willChangeFrameNotification;
    // Posted before the keyboard goes away.
    static const QString willHideNotification;
    // User-info key of the end frame: a QRectF in window coordinates.
    static const QString frameEndUserInfoKey;

    // The end frame carried by `notification`; nothing when it is missing or not a rectangle.
    [[nodiscard]] static std::optional<Rect> frameEnd(const Notification& notification);

    static void postWillChangeFrame(const Rect& endFrame, NotificationCenter& center);
    static void postWillChangeFrame(const Rect& endFrame);
    static void postWillHide(const Rect& endFrame, NotificationCenter& center);
    static void postWillHide(const Rect& endFrame);
};

} // namespace velomi
