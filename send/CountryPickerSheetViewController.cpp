/*
 * Builds the calling-code sheet and carries its events to the model and the delegate. create sets
 * the page-sheet style and heights; viewDidLoad then builds the views, loads the countries,
 * reloads the table and starts observing the keyboard, in that order. Typing filters the model and
 * highlights the first match. Up and Down move the highlight, and Return or a tap goes through
 * didSelectRow, which records the choice, tells the delegate and dismisses. The adapters, the Done
 * action and the keyboard observers hold the picker weakly and do nothing once it is gone.
 */
#include "send/CountryPickerSheetViewController.h"

#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/controllers/SheetDetent.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/foundation/Localizable.h"
#include "platform/graphics/Layer.h"
#include "platform/host/Window.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/SearchBarTextField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "send/CallingCode.h"
#include "send/CountryList.h"
#include "send/CountryPickerCell.h"
#include "send/KeyboardInset.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace velomi {

namespace {

// Sheet measurements used by create and buildViews.
struct CountryPickerStyle {
    double cornerRadius = 28;
    double grabberWidth = 42;
    double grabberHeight = 5;
    double grabberCornerRadius = 2.5;
    double grabberTop = 8;
    double titleTop = 14;
    double side = 20;
    double titleToDone = 12;
    DirectionalEdgeInsets doneInsets { 8, 14, 8, 14 };
    double doneFontSize = 13;
    double doneCornerRadius = 12;
    double searchTop = 8;
    double searchSide = 12;
    double searchCornerRadius = 14;
    double searchBorderWidth = 1;
    double searchFontSize = 15;
    double tableTop = 6;
    double rowHeight = 52;
};
const CountryPickerStyle kStyle;

} // namespace

// Forwards search bar events to the picker. The picker owns this adapter through m_searchAdapter,
// so it holds the picker weakly; a strong pointer back would form a cycle.
class CountryPickerSheetViewController::SearchAdapter final : public SearchBarDelegate {
public:
    explicit SearchAdapter(std::weak_ptr<CountryPickerSheetViewController> picker)
        : m_picker(std::move(picker))
    {
    }

    void searchBarTextDidChange(SearchBar& bar, const QString& text) override
    {
        if (const auto picker = m_picker.lock())
            picker->searchBarTextDidChange(bar, text);
    }
    void searchBarTextDidBeginEditing(SearchBar& bar) override
    {
        if (const auto picker = m_picker.lock())
            picker->searchBarTextDidBeginEditing(bar);
    }
    void searchBarSearchButtonClicked(SearchBar& bar) override
    {
        if (const auto picker = m_picker.lock())
            picker->searchBarSearchButtonClicked(bar);
    }

private:
    std::weak_ptr<CountryPickerSheetViewController> m_picker;
};

// One object serves the table as both data source and delegate. With the picker gone it reports
// zero rows and, since a cell must be returned, a blank one.
class CountryPickerSheetViewController::TableAdapter final : public TableViewDataSource,
                                                             public TableViewDelegate {
public:
    explicit TableAdapter(std::weak_ptr<CountryPickerSheetViewController> picker)
        : m_picker(std::move(picker))
    {
    }

    int numberOfRows(TableView& table, int section) override
    {
        const auto picker = m_picker.lock();
        return picker ? picker->numberOfRows(table, section) : 0;
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        if (const auto picker = m_picker.lock())
            return picker->cellForRow(table, path);
        return TableViewCell::create(TableViewCellStyle::Default, QString());
    }
    void didSelectRow(TableView& table, const IndexPath& path) override
    {
        if (const auto picker = m_picker.lock())
            picker->didSelectRow(table, path);
    }

private:
    std::weak_ptr<CountryPickerSheetViewController> m_picker;
};

std::shared_ptr<CountryPickerSheetViewController> CountryPickerSheetViewController::create()
{
    auto picker = std::shared_ptr<CountryPickerSheetViewController>(new CountryPickerSheetViewController());
    picker->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    // Without a sheet presentation controller the sheet keeps the platform's corner radius and
    // heights.
    if (const auto sheet = picker->sheetPresentationController()) {
        sheet->setPreferredCornerRadius(kStyle.cornerRadius);
        sheet->setPrefersGrabberVisible(false);
        // Opens at the first, the medium height.
        sheet->setDetents({ SheetDetent::medium(), SheetDetent::large() });
    }
    return picker;
}

CountryPickerSheetViewController::CountryPickerSheetViewController() = default;

CountryPickerSheetViewController::~CountryPickerSheetViewController() = default;

void CountryPickerSheetViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    buildViews();
    // Runs before reloadData so the table's first full load sees the whole list.
    loadCountries();
    // The table may have asked its data source already, while the list was still empty.
    tableView->reloadData();
    observeKeyboard();
}

void CountryPickerSheetViewController::buildViews()
{
    const auto root = view();
    root->setBackgroundColor(Theme::sheetBackground());
    // shared_from_this needs the picker to be owned by a shared_ptr, which create guarantees.
    const auto self = std::static_pointer_cast<CountryPickerSheetViewController>(shared_from_this());
    m_searchAdapter = std::make_shared<SearchAdapter>(self);
    m_tableAdapter = std::make_shared<TableAdapter>(self);

    auto grabber = View::create();
    grabber->setBackgroundColor(Theme::hairline());
    grabber->layer()->setCornerRadius(kStyle.grabberCornerRadius);

    auto title = Label::create();
    title->setText(Localizable::tr("Country Code"));
    title->setFont(Theme::sheetTitleFont());
    title->setTextColor(Theme::ink());
    title->setAdjustsFontForContentSizeCategory(true, TextStyle::Title3);
    title->setAccessibilityTraits(AccessibilityTrait::Header);

    auto done = PressableButton::create();
    ButtonConfiguration doneConfiguration = ButtonConfiguration::plain();
    doneConfiguration.title = Localizable::tr("Done");
    doneConfiguration.contentInsets = kStyle.doneInsets;
    doneConfiguration.titleFont = Theme::font(kStyle.doneFontSize, FontWeight::Bold);
    done->setConfiguration(doneConfiguration);
    done->setBackgroundColor(Theme::accentSoft());
    done->setTintColor(Theme::accentStrong());
    done->setTitleColor(Theme::accentStrong());
    done->layer()->setCornerRadius(kStyle.doneCornerRadius);
    // A weak capture, so the button's stored action does not keep the picker alive.
    done->addAction(ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)] {
        if (const auto picker = weak.lock())
            picker->didTapDone();
    });

    searchBar = SearchBar::create();
    searchBar->setDelegate(m_searchAdapter);
    searchBar->setSearchBarStyle(SearchBarStyle::Minimal);
    searchBar->setPlaceholder(Localizable::tr("Search country or code"));
    searchBar->setTintColor(Theme::accent());
    const auto& field = searchBar->searchTextField();
    field->setBackgroundColor(Theme::surface());
    field->layer()->setCornerRadius(kStyle.searchCornerRadius);
    field->layer()->setBorderWidth(kStyle.searchBorderWidth);
    field->layer()->setBorderColor(Theme::hairline());
    field->setClipsToBounds(true);
    field->setFont(Theme::font(kStyle.searchFontSize));
    field->setTextColor(Theme::ink());

    tableView = TableView::create(TableViewStyle::Plain);
    tableView->setDataSource(m_tableAdapter);
    tableView->setDelegate(m_tableAdapter);
    // Registered under the same identifier cellForRow dequeues, so that call can yield a
    // CountryPickerCell.
    tableView->registerCellClass<CountryPickerCell>(QString::fromLatin1(CountryPickerCell::kReuseIdentifier));
    tableView->setRowHeight(kStyle.rowHeight);
    tableView->setBackgroundColor(Color::clear());
    tableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    tableView->setKeyboardDismissMode(KeyboardDismissMode::OnDrag);

    for (const auto& view :
        std::initializer_list<std::shared_ptr<View>> { grabber, title, done, searchBar, tableView }) {
        view->setPinnedToFrame(false);
        root->addSubview(view);
    }
    // Against the view's edges, not its safe area.
    LayoutConstraint::activate({
        grabber->widthAnchor().equalToConstant(kStyle.grabberWidth),
        grabber->heightAnchor().equalToConstant(kStyle.grabberHeight),
        grabber->centerXAnchor().equalTo(root->centerXAnchor()),
        grabber->topAnchor().equalTo(root->topAnchor(), kStyle.grabberTop),
        title->topAnchor().equalTo(grabber->bottomAnchor(), kStyle.titleTop),
        title->leadingAnchor().equalTo(root->leadingAnchor(), kStyle.side),
        title->trailingAnchor().lessThanOrEqualTo(done->leadingAnchor(), -kStyle.titleToDone),
        done->centerYAnchor().equalTo(title->centerYAnchor()),
        done->trailingAnchor().equalTo(root->trailingAnchor(), -kStyle.side),
        searchBar->topAnchor().equalTo(title->bottomAnchor(), kStyle.searchTop),
        searchBar->leadingAnchor().equalTo(root->leadingAnchor(), kStyle.searchSide),
        searchBar->trailingAnchor().equalTo(root->trailingAnchor(), -kStyle.searchSide),
        tableView->topAnchor().equalTo(searchBar->bottomAnchor(), kStyle.tableTop),
        tableView->leadingAnchor().equalTo(root->leadingAnchor()),
        tableView->trailingAnchor().equalTo(root->trailingAnchor()),
        tableView->bottomAnchor().equalTo(root->bottomAnchor()),
    });
}

void CountryPickerSheetViewController::loadCountries()
{
    // Qualified because the member of the same name takes no arguments and would hide the free
    // function.
    m_model.setAllCountries(velomi::loadCountries(phoneNumberRegionCodes()));
}

void CountryPickerSheetViewController::filterCountries(const QString& query)
{
    m_model.filter(query);
    // Before buildViews there is no table; the model is still filtered.
    if (!tableView)
        return;
    tableView->reloadData();
    // The first match is what Return picks; show it.
    if (!query.isEmpty() && m_model.rowCount() > 0)
        highlightRow(0);
}

void CountryPickerSheetViewController::highlightRow(int row)
{
    // The list has a single section, so section is always 0.
    const IndexPath path { 0, row };
    tableView->setKeyboardRow(path);
    // Selecting the row makes its cell draw the fill and ring, and indexPathForSelectedRow then
    // reports it to Up, Down and Return.
    tableView->selectRow(path, Animated::No, TableViewScrollPosition::None);
    tableView->scrollToRow(path, TableViewScrollPosition::None, Animated::No);
}

void CountryPickerSheetViewController::viewDidAppear(Animated animated)
{
    ViewController::viewDidAppear(animated);
    // Set only around becomeFirstResponder, so the begin-editing event that focus raises keeps the
    // medium height; clearing it first would grow the sheet on opening.
    m_focusingOnAppear = true;
    searchBar->searchTextField()->becomeFirstResponder();
    m_focusingOnAppear = false;
}

bool CountryPickerSheetViewController::performKeyCommand(const QKeyEvent& event)
{
    const bool up = event.key() == Qt::Key_Up;
    // Other keys, any modifier, or an empty list go to the base class unhandled.
    if ((!up && event.key() != Qt::Key_Down) || event.modifiers() != Qt::NoModifier
        || m_model.rowCount() == 0)
        return ViewController::performKeyCommand(event);
    const auto current = tableView->indexPathForSelectedRow();
    const int last = m_model.rowCount() - 1;
    // Moves one row, held to the list: with 5 rows, Down from row 4 gives clamp(5, 0, 4) = 4 and
    // Up from row 0 stays at 0. With nothing selected, either key starts at row 0.
    highlightRow(current ? std::clamp(current->row + (up ? -1 : 1), 0, last) : 0);
    return true;
}

void CountryPickerSheetViewController::searchBarSearchButtonClicked(SearchBar&)
{
    // With no highlighted row, Return does nothing.
    if (const auto path = tableView->indexPathForSelectedRow())
        didSelectRow(*tableView, *path);
}

void CountryPickerSheetViewController::expandToLargeDetent()
{
    const auto sheet = sheetPresentationController();
    if (!sheet)
        return;
    sheet->animateChanges([&sheet] { sheet->setSelectedDetentIdentifier(SheetDetent::largeIdentifier()); });
}

void CountryPickerSheetViewController::didTapDone()
{
    dismiss(Animated::Yes);
}

void CountryPickerSheetViewController::searchBarTextDidChange(SearchBar&, const QString& text)
{
    // Focus came with the sheet; the first search is what makes room for the results.
    if (searchBar->searchTextField()->isEditing())
        expandToLargeDetent();
    filterCountries(text);
}

void CountryPickerSheetViewController::searchBarTextDidBeginEditing(SearchBar&)
{
    if (m_focusingOnAppear)
        return;
    expandToLargeDetent();
}

int CountryPickerSheetViewController::numberOfRows(TableView&, int)
{
    return m_model.rowCount();
}

std::shared_ptr<TableViewCell> CountryPickerSheetViewController::cellForRow(
    TableView& table, const IndexPath& path)
{
    auto dequeued = table.dequeueReusableCell(QString::fromLatin1(CountryPickerCell::kReuseIdentifier), path);
    auto cell = std::dynamic_pointer_cast<CountryPickerCell>(dequeued);
    const Country* shown = m_model.country(path.row);
    // A cell of another type or a row outside the filtered list gets a blank cell.
    if (!cell || !shown)
        return TableViewCell::create(TableViewCellStyle::Default, QString());
    const Country& country = *shown;
    cell->flagLabel->setText(flagEmojiForRegion(country.regionCode));
    cell->nameLabel->setText(country.name);
    cell->callingCodeLabel->setText(countryCallingCodeText(country));
    // One test drives both the checkmark and the Selected accessibility trait, so the two always
    // agree.
    const bool marked = m_model.isMarked(path.row);
    cell->checkmarkView->setHidden(!marked);
    cell->setIsAccessibilityElement(true);
    cell->setAccessibilityLabel(country.name + QStringLiteral(", ") + countryCallingCodeText(country));
    cell->setAccessibilityTraits(marked ? AccessibilityTrait::Button | AccessibilityTrait::Selected
                                        : AccessibilityTraits(AccessibilityTrait::Button));
    return cell;
}

void CountryPickerSheetViewController::didSelectRow(TableView& table, const IndexPath& path)
{
    // Deselecting first drops the fill and ring; a row outside the list then returns with the
    // sheet still open.
    table.deselectRow(path, Animated::Yes);
    const auto chosen = m_model.choose(path.row);
    if (!chosen)
        return;
    const Country country = *chosen;
    // Kept alive across the delegate's call, which may drop its last reference to the picker.
    const auto self = shared_from_this();
    if (const auto delegate = m_delegate.lock())
        delegate->countryPickerDidSelect(*this, country);
    // Dismisses whether or not a delegate was set.
    dismiss(Animated::Yes);
}

void CountryPickerSheetViewController::observeKeyboard()
{
    auto& center = NotificationCenter::defaultCenter();
    const std::weak_ptr<CountryPickerSheetViewController> weak
        = std::static_pointer_cast<CountryPickerSheetViewController>(shared_from_this());
    m_keyboardFrameObserver
        = center.addObserver(Keyboard::willChangeFrameNotification, [weak](const Notification& note) {
              if (const auto self = weak.lock())
                  self->keyboardWillChangeFrame(note);
          });
    m_keyboardHideObserver = center.addObserver(Keyboard::willHideNotification, [weak](const Notification&) {
        if (const auto self = weak.lock())
            self->keyboardWillHide();
    });
}

void CountryPickerSheetViewController::keyboardWillChangeFrame(const Notification& notification)
{
    const auto frame = Keyboard::frameEnd(notification);
    const auto root = viewIfLoaded();
    // Skips a note with no end frame, a view not yet loaded, or a view whose root view is not a
    // Window.
    if (!frame || !root || !std::dynamic_pointer_cast<Window>(root->rootView()))
        return;
    // The keyboard's origin comes in window coordinates (converted from nullptr) and is turned
    // into this view's coordinates before the inset is worked out from the view's height.
    const double keyboardTop = root->convertFrom(frame->origin, nullptr).y;
    setTableBottomInset(keyboardBottomInset(root->bounds().height(), keyboardTop));
}

void CountryPickerSheetViewController::keyboardWillHide()
{
    // Once the keyboard hides, the table's bottom inset goes back to 0.
    setTableBottomInset(0);
}

void CountryPickerSheetViewController::setTableBottomInset(double inset)
{
    // Before the table exists there is nothing to inset.
    if (tableView)
        setKeyboardBottomInset(*tableView, inset);
}

} // namespace velomi
