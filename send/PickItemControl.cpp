/*
 * A control for one picker item. On top of the base highlight handling, it animates a slight
 * shrink while pressed and a return to full size on release, unless reduce motion is on.
 */
#include "send/PickItemControl.h"

#include "platform/ui/Animator.h"

namespace velomi {

namespace {

struct PickItemPress {
    double pressedScale = 0.98;
    double duration = 0.14;
};

const PickItemPress kPress;

} // namespace

std::shared_ptr<PickItemControl> PickItemControl::create()
{
    return std::shared_ptr<PickItemControl>(new PickItemControl());
}

void PickItemControl::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    // With reduce motion on, the highlight state still changes but the transform is left as it is.
    if (accessibilitySettings().reduceMotion)
        return;
    // The pressed target is 98 percent on both axes, animated over 0.14 seconds.
    const auto target = highlighted ? AffineTransform::scale(kPress.pressedScale, kPress.pressedScale)
                                    : AffineTransform::identity();
    // The block captures the control weakly and does nothing once the control is gone.
    View::animate(kPress.duration, [weak = std::weak_ptr<View>(shared_from_this()), target] {
        if (const auto self = weak.lock())
            self->setTransform(target);
    });
}

} // namespace velomi
