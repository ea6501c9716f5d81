/*
 * Keeps one process-wide list of haptic entries in a function-local static; record appends to it,
 * entries and count read it, and clear empties it.
 */
#include "platform/ui/HapticRecorder.h"

#include <algorithm>

namespace velomi {

namespace {
std::vector<HapticRecorder::Entry>& storage()
{
    static std::vector<HapticRecorder::Entry> entries;
    return entries;
}
} // namespace

void HapticRecorder::record(Entry entry)
{
    storage().push_back(std::move(entry));
}

const std::vector<HapticRecorder::Entry>& HapticRecorder::entries()
{
    return storage();
}

// An empty style matches every style, so count(Kind::Impact) counts impacts of any style.
int HapticRecorder::count(Kind kind, const QString& style)
{
    const auto& all = storage();
    return int(std::count_if(all.begin(), all.end(),
        [&](const Entry& e) { return e.kind == kind && (style.isEmpty() || e.style == style); }));
}

void HapticRecorder::clear()
{
    storage().clear();
}

} // namespace velomi
