#pragma once

#include <QString>

namespace velomi {

// Spoken announcements for screen-reader users: handed to assistive technology as a polite
// announcement (focus stays where it is). Nothing is kept here.
class AccessibilityAnnouncer {
public:
    static void post(const QString& text);
};

} // namespace velomi
