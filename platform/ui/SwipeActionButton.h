#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/SwipeAction.h"

#include <memory>

namespace velomi {

struct SwipeActionButtonStyle {
    Color destructiveColor = Color::fromRgb255(255, 59, 48);
    Color normalColor = Color::fromRgb255(142, 142, 147);
    Color contentColor = Color::white();
    double fontSize = 15;
    double imageSize = 20;
    double spacing = 4;
    double horizontalPadding = 15;
    double minimumWidth = 74;
};

// The button that shows one swipe action: its background colour, its image above its title.
class SwipeActionButton : public Control {
public:
    static std::shared_ptr<SwipeActionButton> create(
        const SwipeAction& action, const SwipeActionButtonStyle& metrics = {});

    [[nodiscard]] const SwipeAction& action() const { return m_action; }
    // The width the button wants when the row is open.
    [[nodiscard]] double preferredWidth() const;

protected:
    SwipeActionButton(const SwipeAction& action, const SwipeActionButtonStyle& metrics);

    void draw(QPainter& painter, const Rect& rect) const override;

private:
    SwipeActionButtonStyle m_metrics;
    SwipeAction m_action;
};

} // namespace velomi
