#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewIndexPath.h"
#include "send/Country.h"
#include "send/CountryPickerModel.h"
#include "send/CountryPickerSheetViewControllerDelegate.h"

#include <QList>
#include <memory>
#include <optional>

namespace velomi {

class SearchBar;
class SearchBarDelegate;
class TableView;
class TableViewCell;

// The calling-code picker: a sheet listing every region that has a calling code (flag, name in
// the current language, code), narrowed by a search on name, code or region code, with the rows
// of the presenter's code marked. A chosen row goes to the delegate, then the sheet dismisses
// itself; Done and dragging the sheet away report nothing. Each presentation makes a new picker.
// The list and its rules are a CountryPickerModel; the search bar and the table reach the picker
// through adapter members.
class CountryPickerSheetViewController : public ViewController {
public:
    using Country = velomi::Country;

    // Presented as a page sheet at the medium height, able to grow to the large one.
    static std::shared_ptr<CountryPickerSheetViewController> create();
    ~CountryPickerSheetViewController() override;

    [[nodiscard]] std::shared_ptr<CountryPickerSheetViewControllerDelegate> delegate() const
    {
        return m_delegate.lock();
    }
    void setDelegate(std::weak_ptr<CountryPickerSheetViewControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }
    // The code whose rows carry the mark; plus signs do not count.
    [[nodiscard]] const std::optional<QString>& selectedCallingCode() const
    {
        return m_model.selectedCallingCode();
    }
    void setSelectedCallingCode(std::optional<QString> code)
    {
        m_model.setSelectedCallingCode(std::move(code));
    }

    [[nodiscard]] const QList<Country>& allCountries() const { return m_model.allCountries(); }
    [[nodiscard]] const QList<Country>& filteredCountries() const { return m_model.filteredCountries(); }
    std::shared_ptr<SearchBar> searchBar;
    std::shared_ptr<TableView> tableView;

    void loadCountries();
    void filterCountries(const QString& query);
    void expandToLargeDetent();
    void didTapDone();

    // --- The search bar's and the table's, through the adapter members
    void searchBarTextDidChange(SearchBar& bar, const QString& text);
    void searchBarTextDidBeginEditing(SearchBar& bar);
    // Return in the search field picks the highlighted row (the first match, or the row Up
    // and Down moved to).
    void searchBarSearchButtonClicked(SearchBar& bar);
    int numberOfRows(TableView& table, int section);
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path);
    void didSelectRow(TableView& table, const IndexPath& path);

protected:
    CountryPickerSheetViewController();

    void viewDidLoad() override;
    // Typing filters at once: the search field has focus as soon as the sheet is up.
    void viewDidAppear(Animated animated) override;
    // Up and Down from the search field move the highlighted row.
    bool performKeyCommand(const QKeyEvent& event) override;

private:
    class SearchAdapter;
    class TableAdapter;

    void buildViews();
    void observeKeyboard();
    void keyboardWillChangeFrame(const Notification& notification);
    void keyboardWillHide();
    void setTableBottomInset(double inset);
    void highlightRow(int row);

    std::weak_ptr<CountryPickerSheetViewControllerDelegate> m_delegate;
    CountryPickerModel m_model;
    std::shared_ptr<SearchBarDelegate> m_searchAdapter;
    std::shared_ptr<TableAdapter> m_tableAdapter;
    std::unique_ptr<NotificationCenter::ObserverToken> m_keyboardFrameObserver;
    std::unique_ptr<NotificationCenter::ObserverToken> m_keyboardHideObserver;
    // The search field's focus on opening is not a person starting to search: the sheet keeps its height.
    bool m_focusingOnAppear = false;
};

} // namespace velomi
