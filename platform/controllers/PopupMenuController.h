#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ContextMenuItem.h"
#include "platform/ui/PopupMenuView.h"

#include <memory>
#include <vector>

namespace velomi {

// A desktop menu over the window: it opens at the pointer, or below a rectangle (the focused
// item, for the Menu key), moved as little as needed to stay inside the window. The arrow keys go
// from item to item, Return or a click chooses one (the menu goes, then its action runs), Escape
// or a click outside closes it. Present it without animation from the controller on top.
class PopupMenuController : public ViewController {
public:
    // `anchor` is in window coordinates; an empty rectangle is a point.
    static std::shared_ptr<PopupMenuController> create(
        std::vector<ContextMenuItem> items, const Rect& anchor, const PopupMenuStyle& style = {});

    [[nodiscard]] const std::vector<ContextMenuItem>& items() const { return m_items; }
    // The menu's card; nullptr until the view is loaded.
    [[nodiscard]] std::shared_ptr<PopupMenuView> menuView() const { return m_menu; }

    // The first item that can be chosen takes the keyboard.
    [[nodiscard]] std::shared_ptr<View> preferredFocusView() const override;

protected:
    PopupMenuController(std::vector<ContextMenuItem> items, const Rect& anchor, const PopupMenuStyle& style);

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void choose(std::size_t index);

    std::vector<ContextMenuItem> m_items;
    Rect m_anchor;
    PopupMenuStyle m_style;
    std::shared_ptr<PopupMenuView> m_menu;
    bool m_chosen = false;
};

} // namespace velomi
