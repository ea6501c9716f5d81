#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ContextMenuItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {

struct PopupMenuStyle {
    Font font = Font::system(14);
    double rowHeight = 30;
    double textInset = 14;
    // Above the first row and below the last.
    double verticalPadding = 5;
    double minimumWidth = 160;
    double maximumWidth = 320;
    double cornerRadius = 8;
    double rowCornerRadius = 5;
    double rowInset = 4;
    double borderWidth = 0.5;
    double shadowRadius = 10;
    double shadowOffsetY = 4;
    double shadowOpacity = 0.22;
    Color background = Color::white();
    Color border = Color(0, 0, 0, 0.14);
    Color text = Color::fromRgb255(28, 28, 30);
    Color disabledText = Color(0.24, 0.24, 0.26, 0.4);
    Color destructiveText = Color::fromRgb255(255, 59, 48);
    Color pressedFill = Color(0, 0, 0, 0.08);
};

// One row of a popup menu: its title, dimmed when disabled. A click or Space/Return while it has
// keyboard focus chooses it (disabled rows are no stops and take no clicks).
class PopupMenuItemView : public View {
public:
    static std::shared_ptr<PopupMenuItemView> create(
        ContextMenuItem item, const PopupMenuStyle& style, std::function<void()> onChoose);

    [[nodiscard]] const ContextMenuItem& item() const { return m_item; }
    // The width the title needs, insets included.
    [[nodiscard]] double naturalWidth() const;

    [[nodiscard]] bool canBecomeFocused() const override { return m_item.enabled; }
    [[nodiscard]] FocusRingShape focusRingShape() const override;
    [[nodiscard]] PointerStyle pointerStyle() const override;
    bool accessibilityActivate() override;

protected:
    PopupMenuItemView(ContextMenuItem item, const PopupMenuStyle& style, std::function<void()> onChoose);

    void draw(QPainter& painter, const Rect& rect) const override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool pressesBegan(const QKeyEvent& event) override;
    bool pressesEnded(const QKeyEvent& event) override;

private:
    void setPressed(bool pressed);
    void choose();

    ContextMenuItem m_item;
    PopupMenuStyle m_style;
    std::function<void()> m_onChoose;
    bool m_pressed = false;
    int m_pressingKey = 0;
};

// The card of a popup menu: its items in a column, as wide as the widest title allows.
// `onChoose` gets the index of the chosen item.
class PopupMenuView : public View {
public:
    static std::shared_ptr<PopupMenuView> create(std::vector<ContextMenuItem> items,
        std::function<void(std::size_t)> onChoose, const PopupMenuStyle& style = {});

    [[nodiscard]] const std::vector<std::shared_ptr<PopupMenuItemView>>& itemViews() const { return m_items; }
    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] const PopupMenuStyle& style() const { return m_style; }

protected:
    explicit PopupMenuView(const PopupMenuStyle& style);
    void layoutSubviews() override;

private:
    PopupMenuStyle m_style;
    std::vector<std::shared_ptr<PopupMenuItemView>> m_items;
};

} // namespace velomi
