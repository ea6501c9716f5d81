#pragma once

#include "platform/ui/ControlEvents.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {

struct ControlStyle {
    // A finger may stray this far outside the bounds before a press counts as dragged out;
    // fingers are imprecise and a small slip should not cancel a tap.
    double dragExitMargin = 70;
};

// A view that tracks touches and reports them as control events to its actions. State is one
// small set (highlighted, selected, disabled) changed through the overridable setters; setting
// state from code never sends actions, only touches do (and sendActions()).
class Control : public View {
public:
    using ActionId = int;

    static std::shared_ptr<Control> create();

    [[nodiscard]] bool isEnabled() const { return !m_state.contains(ControlStateFlag::Disabled); }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isHighlighted() const { return m_state.contains(ControlStateFlag::Highlighted); }
    virtual void setHighlighted(bool highlighted);
    [[nodiscard]] bool isSelected() const { return m_state.contains(ControlStateFlag::Selected); }
    virtual void setSelected(bool selected);
    [[nodiscard]] ControlState state() const { return m_state; }
    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] bool isTouchInside() const { return m_touchInside; }

    // Actions run in the order they were added, for every event in `events`. Returns an id for
    // removeAction().
    ActionId addAction(ControlEvents events, std::function<void()> action);
    void removeAction(ActionId id);
    void removeAllActions();
    [[nodiscard]] int actionCount(ControlEvents events) const;
    // Runs the actions registered for any of `events`, as a touch would.
    void sendActions(ControlEvents events);

    // Adds the control's state to the stored traits: selected, not enabled.
    [[nodiscard]] AccessibilityTraits accessibilityTraits() const override;
    // An enabled control runs its tap's actions (touch up inside, primary action).
    bool accessibilityActivate() override;

    // An enabled control with actions is a focus stop under a pointing hand; Space and Return
    // press it as a finger does: highlighted while the key is down, actions on its release.
    [[nodiscard]] bool canBecomeFocused() const override;
    [[nodiscard]] PointerStyle pointerStyle() const override;
    // A control that is a stop is one: Tab does not stop at what it is made of.
    [[nodiscard]] std::vector<std::shared_ptr<View>> focusChainSubviews() const override;

protected:
    explicit Control(std::shared_ptr<Layer> layer = nullptr, const ControlStyle& style = {});

    // Runs after any state change with the state before it.
    virtual void stateDidChange(ControlState previous);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool pressesBegan(const QKeyEvent& event) override;
    bool pressesEnded(const QKeyEvent& event) override;
    // Runs after a key press ended inside (as touchesEnded runs after a tap): a switch toggles.
    virtual void didActivateByKey() { }

private:
    void changeState(ControlStateFlag flag, bool on);
    [[nodiscard]] bool isInTrackingArea(Point point) const;

    struct Action {
        ActionId id = 0;
        ControlEvents events;
        std::function<void()> run;
    };

    ControlStyle m_style;
    ControlState m_state;
    std::vector<Action> m_actions;
    ActionId m_nextActionId = 1;
    bool m_tracking = false;
    bool m_touchInside = false;
    int m_pressingKey = 0; // the Qt key holding the control down, 0 when none
};

} // namespace velomi
