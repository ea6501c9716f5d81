#pragma once

#include "kit/PressFeedback.h"
#include "platform/ui/Button.h"

#include <memory>

namespace velomi {

// A button that shrinks a little while pressed (not under reduce motion), always animates back,
// gives one light haptic on a tap and answers touches in at least 44 × 44 points around itself.
// Callers add their own touch-up-inside actions on top.
class PressableButton : public Button {
public:
    static std::shared_ptr<PressableButton> create();

    [[nodiscard]] virtual double pressScale() const { return m_pressScale; }
    [[nodiscard]] virtual bool hapticOnTap() const { return m_hapticOnTap; }

    // Touch down and drag enter.
    virtual void pressDown();
    // Drag exit, touch up inside or outside, cancel.
    virtual void pressUp();
    // Touch up inside.
    virtual void commit();

    [[nodiscard]] bool pointInside(Point point) const override;

protected:
    PressableButton();
    // Hooks the press actions up; every factory calls it once the button is owned.
    void registerPressActions();

private:
    [[nodiscard]] PressFeedback feedback() const;

    double m_pressScale = 0.97;
    bool m_hapticOnTap = true;
};

} // namespace velomi
