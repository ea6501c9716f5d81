/*
 * Turns touches and activation keys into control events and runs the actions registered for them.
 * The touch and key handlers share m_tracking, m_touchInside and m_pressingKey. A press starts
 * tracking and highlights the control, and moves toggle the highlight across the tracking area.
 * The release then sends touch up inside or outside. Every state setter goes through
 * changeState(), which calls stateDidChange() only on a real change and posts accessibility
 * notifications for selection and enablement. sendActions() runs a snapshot of the matching
 * callbacks while holding a strong reference to the control.
 */
#include "platform/ui/Control.h"

#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/Touch.h"

#include <QKeyEvent>
#include <algorithm>

namespace velomi {

std::shared_ptr<Control> Control::create()
{
    // Built with new because the constructor is protected.
    return std::shared_ptr<Control>(new Control());
}

Control::Control(std::shared_ptr<Layer> layer, const ControlStyle& style)
    : View(std::move(layer))
    , m_style(style)
{
}

void Control::setEnabled(bool enabled)
{
    changeState(ControlStateFlag::Disabled, !enabled);
}

void Control::setHighlighted(bool highlighted)
{
    changeState(ControlStateFlag::Highlighted, highlighted);
}

void Control::setSelected(bool selected)
{
    changeState(ControlStateFlag::Selected, selected);
}

void Control::changeState(ControlStateFlag flag, bool on)
{
    const ControlState previous = m_state;
    // Setting a flag to its current value leaves the bits equal, so the call returns with no
    // redraw and no notification.
    m_state = m_state.with(flag, on);
    if (m_state == previous)
        return;
    // Disabling a control during a touch or key press ends tracking and clears the highlight in
    // the same update. stateDidChange() then sees one combined change.
    const bool pressDropped = flag == ControlStateFlag::Disabled && on && m_tracking;
    if (pressDropped) {
        m_tracking = false;
        m_pressingKey = 0;
        m_touchInside = false;
        m_state = m_state.with(ControlStateFlag::Highlighted, false);
    }
    stateDidChange(previous);
    // Highlight changes post nothing; Selected posts a selection change and Disabled posts a state
    // change.
    if (flag != ControlStateFlag::Highlighted)
        AccessibilityNotifications::post(flag == ControlStateFlag::Selected
                ? AccessibilityNotification::SelectionChanged
                : AccessibilityNotification::StateChanged,
            this);
    // A control switched off mid-press ends the press as a cancelled touch does, so whatever
    // follows the press (a pressed look, a pending long press) is undone.
    if (pressDropped) {
        // Keeps the control alive while the cancel actions run, since they may release it.
        auto self = shared_from_this();
        sendActions(ControlEvent::TouchCancel);
    }
}

void Control::stateDidChange(ControlState)
{
    setNeedsDisplay();
}

Control::ActionId Control::addAction(ControlEvents events, std::function<void()> action)
{
    // Ids start at 1 and only grow, so removing an action does not free its id for reuse.
    const ActionId id = m_nextActionId++;
    m_actions.push_back({ id, events, std::move(action) });
    return id;
}

void Control::removeAction(ActionId id)
{
    // An unknown id removes nothing.
    std::erase_if(m_actions, [id](const Action& a) { return a.id == id; });
}

void Control::removeAllActions()
{
    m_actions.clear();
}

int Control::actionCount(ControlEvents events) const
{
    // Counts actions sharing any event with `events`, including actions whose function is empty.
    return int(std::count_if(
        m_actions.begin(), m_actions.end(), [&](const Action& a) { return a.events.intersects(events); }));
}

void Control::sendActions(ControlEvents events)
{
    // Actions may remove actions, or the control itself: run from a copy with the control held.
    auto self = shared_from_this();
    // Callbacks are copied before any runs. Adding or removing actions from inside an action
    // cannot disturb the loop, and an action removed that way still runs this time.
    std::vector<std::function<void()>> runs;
    for (const auto& action : m_actions)
        if (action.events.intersects(events) && action.run)
            runs.push_back(action.run);
    for (const auto& run : runs)
        run();
}

bool Control::accessibilityActivate()
{
    if (!isEnabled())
        return false;
    // Both events go in one call, so an action registered for both runs once, not twice.
    sendActions(ControlEvent::TouchUpInside | ControlEvent::PrimaryActionTriggered);
    return true;
}

AccessibilityTraits Control::accessibilityTraits() const
{
    AccessibilityTraits traits = View::accessibilityTraits();
    if (isSelected())
        traits = traits.with(AccessibilityTrait::Selected);
    if (!isEnabled())
        traits = traits.with(AccessibilityTrait::NotEnabled);
    return traits;
}

bool Control::isInTrackingArea(Point point) const
{
    // The negative inset grows the bounds on every side. Example: a 100×44 control with margin 70
    // tracks x from -70 to 170 and y from -70 to 114.
    return bounds().insetBy(-m_style.dragExitMargin, -m_style.dragExitMargin).contains(point);
}

void Control::touchesBegan(const Touch& touch)
{
    // A disabled control neither tracks nor highlights; the touch goes to View.
    if (!isEnabled()) {
        View::touchesBegan(touch);
        return;
    }
    auto self = shared_from_this();
    // Tracking is set before the highlight, so stateDidChange() and the TouchDown actions see a
    // press in progress.
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    // A repeated tap reports TouchDownRepeat alongside TouchDown.
    sendActions(touch.tapCount > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                   : ControlEvents(ControlEvent::TouchDown));
}

void Control::touchesMoved(const Touch& touch)
{
    if (!m_tracking) {
        View::touchesMoved(touch);
        return;
    }
    auto self = shared_from_this();
    const bool inside = isInTrackingArea(touch.location(*this));
    const bool wasInside = m_touchInside;
    m_touchInside = inside;
    // The highlight and enter/exit events change only when the touch crosses the margin boundary.
    if (inside != wasInside) {
        setHighlighted(inside);
        sendActions(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    }
    // An enter or exit action, or the highlight change, may disable the control, which ends
    // tracking; then no drag event follows.
    if (m_tracking)
        sendActions(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const Touch& touch)
{
    if (!m_tracking) {
        View::touchesEnded(touch);
        return;
    }
    auto self = shared_from_this();
    // The release is judged with the same margin as drags, so a lift slightly outside the bounds
    // still counts as inside.
    const bool inside = isInTrackingArea(touch.location(*this));
    // Tracking ends before the actions run, so they see the press finished and the highlight gone.
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    if (inside)
        sendActions(ControlEvent::TouchUpInside | ControlEvent::PrimaryActionTriggered);
    else
        sendActions(ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touch& touch)
{
    if (!m_tracking) {
        View::touchesCancelled(touch);
        return;
    }
    auto self = shared_from_this();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

// A control nobody listens to (a row that only holds a switch) is decoration: its inner
// controls are the stops.
bool Control::canBecomeFocused() const
{
    return isEnabled() && !m_actions.empty();
}

std::vector<std::shared_ptr<View>> Control::focusChainSubviews() const
{
    // A control that is a focus stop hides its subviews from Tab; one that is not lets Tab reach
    // them.
    return canBecomeFocused() ? std::vector<std::shared_ptr<View>> {} : View::focusChainSubviews();
}

PointerStyle Control::pointerStyle() const
{
    return canBecomeFocused() ? PointerStyle::PointingHand : PointerStyle::Automatic;
}

namespace {

bool isActivationKey(const QKeyEvent& event)
{
    // The keypad modifier is ignored, so the keypad's Enter counts; any other modifier, such as
    // Shift, disqualifies the key.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier
        && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

} // namespace

bool Control::pressesBegan(const QKeyEvent& event)
{
    // Other keys and disabled controls pass the event to View.
    if (!isActivationKey(event) || !isEnabled())
        return View::pressesBegan(event);
    // Auto-repeat and a second key while one holds the control down change nothing.
    if (m_tracking || event.isAutoRepeat())
        return true;
    auto self = shared_from_this();
    m_tracking = true;
    m_touchInside = true;
    // Only this key's release ends the press; releasing a different activation key goes to View.
    m_pressingKey = event.key();
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    return true;
}

bool Control::pressesEnded(const QKeyEvent& event)
{
    // A zero key means no key press is active, including after a disable dropped one, so a later
    // release goes to View.
    if (m_pressingKey == 0 || event.key() != m_pressingKey || event.isAutoRepeat())
        return View::pressesEnded(event);
    auto self = shared_from_this();
    m_pressingKey = 0;
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchUpInside | ControlEvent::PrimaryActionTriggered);
    // Runs after the actions, so a subclass's key toggle follows whatever the actions did.
    didActivateByKey();
    return true;
}

} // namespace velomi
