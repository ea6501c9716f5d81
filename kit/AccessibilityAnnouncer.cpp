#include "kit/AccessibilityAnnouncer.h"

namespace velomi {

namespace {

std::vector<QString>& store()
{
    static std::vector<QString> posted;
    return posted;
}

} // namespace

void AccessibilityAnnouncer::post(const QString& text)
{
    store().push_back(text);
}

const std::vector<QString>& AccessibilityAnnouncer::announcements()
{
    return store();
}

void AccessibilityAnnouncer::clear()
{
    store().clear();
}

} // namespace velomi
