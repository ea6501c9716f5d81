#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <memory>

namespace velomi {

class TableView;
class TableViewCell;
class TextInput;
class View;

// One view as assistive technology sees it: role, name, value, state, rectangle on the screen,
// its place in the accessible tree and its actions; a field's text, a table's rows and a row's
// place in its table. Holds the view weakly and is invalid once the view is gone. Made by the
// bridge; Qt's accessibility cache owns it.
class ViewAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleTableInterface,
                       public QAccessibleTableCellInterface {
public:
    // `host` is the Qt window of a window's view (Qt keys that interface by it), else nullptr.
    explicit ViewAccessible(const std::shared_ptr<View>& view, QObject* host = nullptr);

    [[nodiscard]] std::shared_ptr<View> view() const { return m_view.lock(); }
    [[nodiscard]] const View* viewAddress() const { return m_address; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The text of a field (ViewAccessibleText.cpp); offered only by fields.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // A table's rows, one column of them (ViewAccessibleTable.cpp); only rows on screen have a
    // cell. Offered only by tables.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

    // A row's place in its table; offered only by rows.
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    [[nodiscard]] std::vector<QAccessibleInterface*> childInterfaces() const;
    [[nodiscard]] std::shared_ptr<TableView> tableView() const;
    [[nodiscard]] std::shared_ptr<TableViewCell> cell() const;
    [[nodiscard]] TextInput* textInput() const;

    std::weak_ptr<View> m_view;
    const View* m_address = nullptr; // identity only, never dereferenced
    QPointer<QObject> m_host;
};

} // namespace velomi
