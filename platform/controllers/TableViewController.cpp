/*
 * Builds the table screen on first use. loadView wraps a new table in a controller root view and
 * installs the controller itself as the table's data source and delegate. Every layout pass of
 * that root then stretches the table over it. The base answers zero rows, so unless a subclass
 * overrides numberOfRows the table never asks for cells.
 */
#include "platform/controllers/TableViewController.h"

#include "platform/controllers/ControllerRootView.h"
#include "platform/ui/TableViewCell.h"

namespace velomi {

std::shared_ptr<TableViewController> TableViewController::create(TableViewStyle style)
{
    return std::shared_ptr<TableViewController>(new TableViewController(style));
}

TableViewController::TableViewController(TableViewStyle style)
    : m_style(style)
{
}

std::shared_ptr<TableView> TableViewController::tableView()
{
    loadViewIfNeeded();
    return m_tableView;
}

void TableViewController::loadView()
{
    // The table sits inside a plain root view, so the layout hooks run around the table's layout.
    auto root = ControllerRootView::create(shared_from_this());
    m_tableView = TableView::create(m_style);
    // Both casts give back this same object through its other two bases.
    auto self = shared_from_this();
    m_tableView->setDataSource(std::dynamic_pointer_cast<TableViewDataSource>(self));
    m_tableView->setDelegate(std::dynamic_pointer_cast<TableViewDelegate>(self));
    root->addSubview(m_tableView);
    setView(root);
}

void TableViewController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    // Before the view is loaded there is no table to size; after that each pass fits it to the
    // root, e.g. a 320×480 root gives a 320×480 table.
    if (m_tableView)
        m_tableView->setFrame(viewIfLoaded()->bounds());
}

int TableViewController::numberOfRows(TableView&, int)
{
    return 0;
}

std::shared_ptr<TableViewCell> TableViewController::cellForRow(TableView&, const IndexPath&)
{
    return TableViewCell::create(TableViewCellStyle::Default, QString());
}

} // namespace velomi
