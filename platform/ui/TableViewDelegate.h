#pragma once

#include "platform/ui/SwipeActionsConfiguration.h"
#include "platform/ui/TableViewIndexPath.h"

#include <optional>

namespace velomi {

class TableView;
class TableViewCell;

// Told of a table's selection and highlight and asked for a row's swipe actions. Every method
// has a default; the table holds its delegate weakly.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
    virtual void didHighlightRow(TableView&, const IndexPath&) { }
    virtual void didUnhighlightRow(TableView&, const IndexPath&) { }
    virtual void didSelectRow(TableView&, const IndexPath&) { }
    virtual void didDeselectRow(TableView&, const IndexPath&) { }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) { }
    // Buttons revealed by swiping the row towards the leading edge; nothing (or no actions)
    // means the row does not swipe.
    virtual std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, const IndexPath&)
    {
        return std::nullopt;
    }
};

} // namespace velomi
