/*
 * Wires a button's touch events to press feedback: touch down and drag enter shrink it, every
 * release path restores it, and a tap inside also fires a light haptic. create() owns the button
 * in a shared pointer before registerPressActions() runs, because the actions hold only weak
 * references to it. Each handler builds a fresh PressFeedback from the virtual pressScale(), so a
 * subclass's override takes effect on the next touch.
 */
#include "kit/PressableButton.h"

#include "platform/ui/Animator.h"
#include "platform/ui/ImpactFeedbackGenerator.h"

namespace velomi {

std::shared_ptr<PressableButton> PressableButton::create()
{
    // Registration comes after construction because a weak reference needs the shared owner to
    // exist first.
    std::shared_ptr<PressableButton> button(new PressableButton());
    button->registerPressActions();
    return button;
}

PressableButton::PressableButton()
    : Button(ButtonType::Custom)
{
}

void PressableButton::registerPressActions()
{
    // Each action locks a weak pointer, so the registered actions never keep the button alive and
    // do nothing once it is gone. The step is called through a member pointer, so subclass
    // overrides run.
    const auto on = [weak = weakAs<PressableButton>()](void (PressableButton::*step)()) {
        return [weak, step] {
            if (auto self = weak.lock())
                ((*self).*step)();
        };
    };
    addAction(ControlEvent::TouchDown | ControlEvent::TouchDragEnter, on(&PressableButton::pressDown));
    addAction(ControlEvent::TouchDragExit | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside
            | ControlEvent::TouchCancel,
        on(&PressableButton::pressUp));
    // Touch up inside is registered twice: once above for the scale restore and once here for the
    // haptic.
    addAction(ControlEvent::TouchUpInside, on(&PressableButton::commit));
}

PressFeedback PressableButton::feedback() const
{
    PressFeedbackStyle style;
    style.pressedScale = pressScale();
    return PressFeedback(style);
}

void PressableButton::pressDown()
{
    // Under reduce motion no step is returned, and the transform is left as it is.
    const auto step = feedback().pressDown(accessibilitySettings().reduceMotion);
    if (!step)
        return;
    View::animate(
        step->duration, [this, scale = step->scale] { setTransform(AffineTransform::scale(scale, scale)); });
}

void PressableButton::pressUp()
{
    const ScaleAnimation step = feedback().pressUp();
    View::animate(step.duration, [this] { setTransform(AffineTransform::identity()); });
}

void PressableButton::commit()
{
    if (!hapticOnTap())
        return;
    ImpactFeedbackGenerator(ImpactFeedbackGenerator::Style::Light).impactOccurred();
}

// Hit testing uses the grown rectangle, so a 30-point-wide button answers touches across 44
// points.
bool PressableButton::pointInside(Point point) const
{
    return feedback().hits(bounds(), point);
}

} // namespace velomi
