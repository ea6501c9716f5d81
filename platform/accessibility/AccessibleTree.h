#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace velomi {

class TableView;
class View;

// Which views of a tree assistive technology sees, and how they nest. A view is seen when it is
// an accessibility element, a control (pressed as a whole even when its parts are the elements),
// or gives structure (the window, a table and its rows, a presented sheet or alert, a tab bar);
// the views in between are see-through, their children hoisted. Hidden, fully transparent,
// accessibility-hidden views and labels without text are left out with their subtrees, an
// element's own subviews too (a button's title is its name), and so is everything beneath the
// topmost presentation, which is modal.
namespace AccessibleTree {

[[nodiscard]] bool isExposed(const View& view);
// Whether the view and its ancestors are all shown (seen at all, where it is exposed).
[[nodiscard]] bool isShown(const View& view);
[[nodiscard]] std::vector<std::shared_ptr<View>> children(const View& view);
// The nearest exposed ancestor; nullptr for the window.
[[nodiscard]] std::shared_ptr<View> parent(const View& view);
// Whether the view is the topmost presentation's container of its window.
[[nodiscard]] bool isModal(const View& view);
// The texts of the exposed elements inside the view other than controls, joined with ", " (a
// row's name when it has no label of its own).
[[nodiscard]] QString composedName(const View& view);
// A presented sheet's or alert's title and message: the first titled group inside it (a view
// that is no element but has a label, its hint the message) or else its first heading.
[[nodiscard]] std::pair<QString, QString> title(const View& presentation);
// The table whose row `view` is, or nullptr.
[[nodiscard]] std::shared_ptr<TableView> tableOf(const View& view);

} // namespace AccessibleTree

} // namespace velomi
