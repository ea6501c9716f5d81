#pragma once

#include "platform/graphics/FontMetrics.h"
#include "platform/ui/AccessibilitySettings.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace velomi {

// Follows the desktop's text size and animation switch: the text scaling factor sets the content
// size category and animations turned off turn reduce motion on. Both are read from the
// freedesktop Settings portal (namespace org.gnome.desktop.interface, keys text-scaling-factor
// and enable-animations) on the session bus and followed while the app runs.
//
// VELOMI_TEXT_SIZE (a category name: extraSmall ... extraExtraExtraLarge, accessibilityMedium
// ... accessibilityExtraExtraExtraLarge) and VELOMI_REDUCE_MOTION (1/0, true/false, on/off)
// override the desktop. Without a session bus or a portal the defaults stay, silently.
class DesktopSettings {
public:
    // Applies the environment's overrides (again on each call) and starts following the portal
    // (once), into `settings` from now on (the desktop's session has one portal connection, so
    // the follower is one per process). Needs a Qt application.
    static void follow(std::shared_ptr<AccessibilitySettings> settings);

    // What the portal's values mean here; exposed for the tests.
    [[nodiscard]] static ContentSizeCategory categoryForTextScaling(double factor);
    [[nodiscard]] static std::optional<ContentSizeCategory> categoryNamed(const QString& name);
    [[nodiscard]] static std::optional<bool> parseSwitch(const QByteArray& value);

    // Applies one portal value as if the desktop had just reported it (unknown keys and values
    // of the wrong type are ignored, and so is a key an environment override holds).
    static void apply(const QString& settingsNamespace, const QString& key, const QVariant& value);
};

} // namespace velomi
