#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "send/Country.h"
#include "send/CountryPickerSheetViewControllerDelegate.h"

#include <QList>
#include <memory>
#include <optional>

namespace velomi {

class SearchBar;
class TableView;

// The calling-code picker: a sheet listing every region that has a calling code (flag, name in
// the current language, code), narrowed by a search on name, code or region code, with the rows
// of the presenter's code marked. A chosen row goes to the delegate, then the sheet dismisses
// itself; Done and dragging the sheet away report nothing. Each presentation makes a new picker.
class CountryPickerSheetViewController : public ViewController,
                                         public SearchBarDelegate,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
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
    [[nodiscard]] const std::optional<QString>& selectedCallingCode() const { return m_selectedCallingCode; }
    void setSelectedCallingCode(std::optional<QString> code) { m_selectedCallingCode = std::move(code); }

    [[nodiscard]] const QList<Country>& allCountries() const { return m_allCountries; }
    [[nodiscard]] const QList<Country>& filteredCountries() const { return m_filteredCountries; }
    std::shared_ptr<SearchBar> searchBar;
    std::shared_ptr<TableView> tableView;

    void loadCountries();
    void filterCountries(const QString& query);
    void expandToLargeDetent();
    void didTapDone();

    // --- SearchBarDelegate
    void searchBarTextDidChange(SearchBar& bar, const QString& text) override;
    void searchBarTextDidBeginEditing(SearchBar& bar) override;
    // Return in the search field picks the highlighted row (the first match, or the row Up
    // and Down moved to).
    void searchBarSearchButtonClicked(SearchBar& bar) override;
    // --- TableViewDataSource, TableViewDelegate
    int numberOfRows(TableView& table, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

protected:
    CountryPickerSheetViewController();

    void viewDidLoad() override;
    // Typing filters at once: the search field has focus as soon as the sheet is up.
    void viewDidAppear(Animated animated) override;
    // Up and Down from the search field move the highlighted row.
    bool performKeyCommand(const QKeyEvent& event) override;

private:
    void buildViews();
    void observeKeyboard();
    void keyboardWillChangeFrame(const Notification& notification);
    void keyboardWillHide();
    void setTableBottomInset(double inset);
    void highlightRow(int row);

    std::weak_ptr<CountryPickerSheetViewControllerDelegate> m_delegate;
    std::optional<QString> m_selectedCallingCode;
    QList<Country> m_allCountries;
    QList<Country> m_filteredCountries;
    std::unique_ptr<NotificationCenter::ObserverToken> m_keyboardFrameObserver;
    std::unique_ptr<NotificationCenter::ObserverToken> m_keyboardHideObserver;
    // The search field's focus on opening is not a person starting to search: the sheet keeps its height.
    bool m_focusingOnAppear = false;
};

} // namespace velomi
