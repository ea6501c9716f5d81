/*
 * Builds an on/off control from two non-interactive subviews, a rounded track and a shadowed
 * thumb, and places both from the current state in applyState. create() constructs the switch and
 * then calls build(), which adds the subviews and lays them out once without animation. setOn
 * stores the state and the accessibility value, then applies the state either at once or inside an
 * animation. Taps, accessibility activation and key activation all flip the state through setOn
 * and then send ValueChanged, while setOn alone sends nothing.
 */
#include "platform/ui/Switch.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/Touch.h"

namespace velomi {

std::shared_ptr<Switch> Switch::create(const SwitchStyle& style)
{
    auto control = std::shared_ptr<Switch>(new Switch(style));
    // The track and thumb join the view tree only here, so a Switch made without create() has no
    // visible parts.
    control->build();
    return control;
}

Switch::Switch(const SwitchStyle& style)
    : m_style(style)
    , m_track(View::create())
    , m_thumb(View::create())
{
    setIsAccessibilityElement(true);
    setAccessibilityTraits(AccessibilityTrait::Button);
    // The accessibility value mirrors m_on as "1" or "0", and setOn keeps it in step.
    setAccessibilityValue(QStringLiteral("0"));
}

void Switch::build()
{
    m_track->setUserInteractionEnabled(false);
    m_thumb->setUserInteractionEnabled(false);
    m_thumb->setBackgroundColor(m_style.thumbColor);
    m_thumb->layer()->setShadowColor(m_style.thumbShadowColor);
    m_thumb->layer()->setShadowOpacity(m_style.thumbShadowOpacity);
    m_thumb->layer()->setShadowRadius(m_style.thumbShadowRadius);
    m_thumb->layer()->setShadowOffset({ 0, 2 });
    addSubview(m_track);
    addSubview(m_thumb);
    View::performWithoutAnimation([this] { applyState(); });
}

void Switch::setOn(bool on, Animated animated)
{
    // Setting the current value returns early, so no animation or accessibility update runs.
    if (m_on == on)
        return;
    m_on = on;
    setAccessibilityValue(on ? QStringLiteral("1") : QStringLiteral("0"));
    if (animated == Animated::No) {
        View::performWithoutAnimation([this] { applyState(); });
        return;
    }
    // The animation block holds a shared pointer so the switch outlives the block;
    // shared_from_this needs the switch to be owned by a shared_ptr, which create() ensures.
    View::animate(m_style.animationDuration,
        [self = std::static_pointer_cast<Switch>(shared_from_this())] { self->applyState(); });
}

void Switch::setOnTintColor(std::optional<Color> color)
{
    if (m_onTint == color)
        return;
    m_onTint = color;
    View::performWithoutAnimation([this] { applyState(); });
}

void Switch::applyState()
{
    const Rect b = bounds();
    // Before the first layout the bounds are empty, so the style's size stands in. With the
    // default 51 by 31 size and an inset of 2, the thumb diameter is 27, and when on, x = 51 - 2 -
    // 27 = 22.
    const double height = b.height() > 0 ? b.height() : m_style.size.height;
    const double width = b.width() > 0 ? b.width() : m_style.size.width;
    m_track->setFrame({ 0, 0, width, height });
    m_track->layer()->setCornerRadius(height / 2);
    // Without an on-tint, the style's default colour is used.
    m_track->setBackgroundColor(m_on ? m_onTint.value_or(m_style.defaultOnTint) : m_style.offTrackColor);
    const double diameter = height - 2 * m_style.thumbInset;
    const double x = m_on ? width - m_style.thumbInset - diameter : m_style.thumbInset;
    m_thumb->setFrame({ x, m_style.thumbInset, diameter, diameter });
    m_thumb->layer()->setCornerRadius(diameter / 2);
}

LayoutSize Switch::intrinsicContentSize() const
{
    return { m_style.size.width, m_style.size.height };
}

Size Switch::sizeThatFits(Size) const
{
    return m_style.size;
}

void Switch::layoutSubviews()
{
    Control::layoutSubviews();
    // Applied without animation, so a resize snaps the track and thumb into place instead of
    // sliding them.
    View::performWithoutAnimation([this] { applyState(); });
}

void Switch::touchesEnded(const Touch& touch)
{
    // Keeps the switch alive while Control::touchesEnded and the ValueChanged actions run.
    auto self = shared_from_this();
    // Both values are read before Control::touchesEnded handles the end, so the test uses the
    // state the touch had while it lasted.
    const bool tracking = isTracking();
    const bool inside = isTouchInside();
    Control::touchesEnded(touch);
    if (!tracking || !inside || !isEnabled())
        return;
    setOn(!m_on, Animated::Yes);
    sendActions(ControlEvent::ValueChanged);
}

bool Switch::accessibilityActivate()
{
    if (!isEnabled())
        return false;
    auto self = shared_from_this();
    setOn(!m_on, Animated::Yes);
    sendActions(ControlEvent::ValueChanged);
    return true;
}

void Switch::didActivateByKey()
{
    setOn(!m_on, Animated::Yes);
    sendActions(ControlEvent::ValueChanged);
}

} // namespace velomi
