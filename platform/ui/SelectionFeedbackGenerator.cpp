/*
 * Each call records one HapticRecorder event: prepare records SelectionPrepared with 0.0, and
 * selectionChanged records SelectionChanged with 1.0.
 */
#include "platform/ui/SelectionFeedbackGenerator.h"

#include "platform/ui/HapticRecorder.h"

namespace velomi {

void SelectionFeedbackGenerator::prepare()
{
    HapticRecorder::record({ HapticRecorder::Kind::SelectionPrepared, {}, 0.0 });
}

void SelectionFeedbackGenerator::selectionChanged()
{
    HapticRecorder::record({ HapticRecorder::Kind::SelectionChanged, {}, 1.0 });
}

} // namespace velomi
