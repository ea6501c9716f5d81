/*
 * Checks that a table view controller sizes its table to fill its own view, runs the layout
 * callback, and passes the table's row count and row selection through to the subclass. ListScreen
 * supplies three rows and registers the reusable "row" cell class when its view loads. It records
 * the text of each selected row. The test launches it through the driver and taps a cell by the
 * accessibility identifier that cellForRow gave it.
 */
#include "ControllerTestSupport.h"
#include "platform/controllers/TableViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewIndexPath.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class ListScreen : public TableViewController {
public:
    // The constructor is protected, so the shared_ptr is built from a plain new rather than
    // through make_shared.
    static std::shared_ptr<ListScreen> create() { return std::shared_ptr<ListScreen>(new ListScreen()); }

    QStringList rows { "Marketplace", "Running Late", "Business" };
    QStringList selected;
    int layouts = 0;

    int numberOfRows(TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(rows[path.row]);
        // The driver looks a cell up by this identifier, e.g. "row.Running Late" for the second
        // row.
        cell->setAccessibilityIdentifier("row." + rows[path.row]);
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { selected << rows[path.row]; }

protected:
    ListScreen()
        : TableViewController(TableViewStyle::Plain)
    {
    }
    void viewDidLoad() override
    {
        // Registration happens here, before the table asks for any cell, so the dequeue in
        // cellForRow can find the "row" identifier.
        tableView()->registerCellClass<TableViewCell>("row");
        tableView()->setRowHeight(60);
    }
    void viewDidLayoutSubviews() override { ++layouts; }
};

TEST(TableViewController, FillsItsViewAndAnswersTheTable)
{
    auto screen = ListScreen::create();
    auto driver = launchWith([&] { return screen; });
    EXPECT_EQ(screen->tableView()->frame(), screen->view()->bounds());
    EXPECT_GT(screen->layouts, 0);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 3);
    ASSERT_TRUE(driver->tap("row.Running Late"));
    EXPECT_EQ(screen->selected, QStringList { "Running Late" });
}

} // namespace
