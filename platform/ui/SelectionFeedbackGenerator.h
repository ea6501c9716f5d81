#pragma once

namespace velomi {

// The selection-change tick; records into HapticRecorder.
class SelectionFeedbackGenerator {
public:
    void prepare();
    void selectionChanged();
};

} // namespace velomi
