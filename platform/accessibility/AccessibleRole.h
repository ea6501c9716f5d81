#pragma once

#include <QAccessible>

namespace velomi {

class View;

// The role assistive technology announces for a view: from what the view is where that decides
// (a window, a switch, a text field, a table, a row, a presented sheet or alert), else from its
// traits (header, search field, link, button, image, static text), else a plain grouping.
[[nodiscard]] QAccessible::Role accessibleRole(const View& view);

} // namespace velomi
