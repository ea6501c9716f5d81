#pragma once

#include <QString>
#include <vector>

namespace velomi {

// There is no haptic engine on a desktop: generators record what they would have played so
// tests (and a debug overlay) can read it back. Process-wide, GUI thread only.
class HapticRecorder {
public:
    enum class Kind { ImpactPrepared, Impact, SelectionPrepared, SelectionChanged };

    struct Entry {
        Kind kind = Kind::Impact;
        QString style; // impact style name ("light", "medium", ...); empty for selection
        double intensity = 1.0;
    };

    static void record(Entry entry);
    static const std::vector<Entry>& entries();
    // Number of entries of one kind, optionally restricted to one impact style.
    static int count(Kind kind, const QString& style = {});
    static void clear();
};

} // namespace velomi
