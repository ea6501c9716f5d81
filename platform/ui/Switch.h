#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/Control.h"

#include <memory>
#include <optional>

namespace velomi {

struct SwitchStyle {
    Size size { 51, 31 };
    double thumbInset = 2;
    // The platform's green, used when no on-tint is set.
    Color defaultOnTint = Color::fromRgb255(52, 199, 89);
    Color offTrackColor = Color::fromRgb255(120, 120, 128, 0.16);
    Color thumbColor = Color::white();
    Color thumbShadowColor = Color::black();
    double thumbShadowOpacity = 0.2;
    double thumbShadowRadius = 3;
    double animationDuration = 0.25;
};

// An on/off switch. A tap flips it and sends ValueChanged; setOn() from code sends nothing.
class Switch : public Control {
public:
    static std::shared_ptr<Switch> create(const SwitchStyle& style = {});

    [[nodiscard]] bool isOn() const { return m_on; }
    void setOn(bool on, Animated animated = Animated::No);
    // Nothing: the platform's green.
    [[nodiscard]] std::optional<Color> onTintColor() const { return m_onTint; }
    void setOnTintColor(std::optional<Color> color);
    // Flips the switch and sends ValueChanged, as a tap does.
    bool accessibilityActivate() override;

    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    [[nodiscard]] Size sizeThatFits(Size size) const override;

protected:
    explicit Switch(const SwitchStyle& style);

    void layoutSubviews() override;
    void touchesEnded(const Touch& touch) override;
    void didActivateByKey() override;

private:
    void build();
    void applyState();

    SwitchStyle m_style;
    bool m_on = false;
    std::optional<Color> m_onTint;
    std::shared_ptr<View> m_track;
    std::shared_ptr<View> m_thumb;
};

} // namespace velomi
