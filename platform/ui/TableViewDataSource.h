#pragma once

#include "platform/ui/TableViewIndexPath.h"

#include <memory>

namespace velomi {

class TableView;
class TableViewCell;

// Supplies a table's rows. The table holds its data source weakly and asks it again on reload and
// after a deletion, when its counts must agree with the rows deleted.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView& table, int section) = 0;
    // Usually dequeues a registered cell and configures it for the row.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) = 0;
};

} // namespace velomi
