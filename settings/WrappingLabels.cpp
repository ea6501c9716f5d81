/*
 * Walks a view tree, parent before children, and has each visible label allowed more than one line
 * re-measure its content size when its frame is over half a point shorter than its text.
 */
#include "settings/WrappingLabels.h"

#include "platform/ui/Label.h"

namespace velomi {

void remeasureWrappingLabels(View& root)
{
    if (auto* label = dynamic_cast<Label*>(&root); label && label->numberOfLines() != 1 && !label->isHidden()
        && label->frame().height() + 0.5 < label->intrinsicContentSize().height)
        label->invalidateIntrinsicContentSize();
    for (const auto& subview : root.subviews())
        remeasureWrappingLabels(*subview);
}

} // namespace velomi
