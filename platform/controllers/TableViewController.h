#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace velomi {

// A screen that is a table: its view holds a table view that fills it, with the controller as the
// table's data source and delegate (held weakly by the table). Subclasses answer the data-source
// and delegate calls; the default has no rows.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<TableViewController> create(TableViewStyle style = TableViewStyle::Plain);

    // Loads the view when needed.
    [[nodiscard]] std::shared_ptr<TableView> tableView();

    int numberOfRows(TableView& table, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override;

protected:
    explicit TableViewController(TableViewStyle style);

    void loadView() override;
    // Overrides call the base first: it sizes the table to the view.
    void viewWillLayoutSubviews() override;

private:
    TableViewStyle m_style = TableViewStyle::Plain;
    std::shared_ptr<TableView> m_tableView;
};

} // namespace velomi
