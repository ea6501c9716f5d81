/*
 * Forwards the text unchanged to the platform's announcement call; nothing is stored.
 */
#include "kit/AccessibilityAnnouncer.h"

#include "platform/ui/AccessibilityNotifications.h"

namespace velomi {

void AccessibilityAnnouncer::post(const QString& text)
{
    AccessibilityNotifications::announce(text);
}

} // namespace velomi
