/*
 * Runs the message list screen. On load it builds the header for its mode and reads its list:
 * either the saved messages from preferences, with an observation that reloads them when another
 * screen writes, or a template category's texts. It then reloads the table. The data source reads
 * messagesList directly. Taps and card buttons hand a text to the root of the first tab, and in
 * saved mode the swipe actions delete or open the editor. Every closure captures the weak pointer
 * from weakSelf, so the controller must already be owned by the shared_ptr from create before any
 * closure is built.
 */
#include "library/MessageListTableViewController.h"

#include "kit/PaperBackgroundView.h"
#include "kit/Theme.h"
#include "kit/Toast.h"
#include "library/AddEditMessageSheet.h"
#include "library/MessageCardCell.h"
#include "library/SavedMessages.h"
#include "library/SavedMessagesObservation.h"
#include "library/SendScreenHandOff.h"
#include "library/TemplateCategory.h"
#include "library/TemplateResources.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"
#include "platform/controllers/TabBarController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "platform/host/Screen.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <cmath>

namespace velomi {

namespace {

struct ListStyle {
    // Only a first guess for scrolling. With automaticDimension each card sizes itself to its
    // text.
    double estimatedRowHeight = 170;
};

const ListStyle kStyle;

} // namespace

std::shared_ptr<MessageListTableViewController> MessageListTableViewController::create(
    std::shared_ptr<Preferences> preferences, TemplateResources templates)
{
    // Uses new directly because the constructor is protected, which make_shared cannot reach.
    // Ownership by this shared_ptr is what lets weakSelf call shared_from_this later.
    return std::shared_ptr<MessageListTableViewController>(
        new MessageListTableViewController(std::move(preferences), std::move(templates)));
}

MessageListTableViewController::MessageListTableViewController(
    std::shared_ptr<Preferences> preferences, TemplateResources templates)
    : TableViewController(TableViewStyle::Plain)
    , headerView(View::create())
    , m_preferences(std::move(preferences))
    , m_templates(std::move(templates))
{
}

MessageListTableViewController::~MessageListTableViewController() = default;

std::weak_ptr<MessageListTableViewController> MessageListTableViewController::weakSelf()
{
    // shared_from_this needs an owning shared_ptr to exist already, so this cannot be called from
    // the constructor.
    return std::static_pointer_cast<MessageListTableViewController>(shared_from_this());
}

bool MessageListTableViewController::isSavedMessagesMode() const
{
    return receivedString == QLatin1String(kSavedMessagesSentinel);
}

// The mode is decided from receivedString here, once, so it must be set before the view loads;
// changing it afterwards changes neither the header nor the list.
void MessageListTableViewController::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);

    const auto table = tableView();
    table->setAccessibilityIdentifier(QStringLiteral("messages.listTable"));
    table->setBackgroundColor(Theme::canvas());
    // The table's background view, so the paper stays put while the cards scroll.
    // Sized like the screen until the table lays it out, so an empty state fits from the start.
    table->setBackgroundView(PaperBackgroundView::create(Rect(Point {}, Screen::mainBounds().size)));
    table->setSeparatorStyle(TableViewSeparatorStyle::None);
    table->setRowHeight(TableView::automaticDimension);
    table->setEstimatedRowHeight(kStyle.estimatedRowHeight);
    table->setShowsVerticalScrollIndicator(false);
    table->registerCellClass<MessageCardCell>(MessageCardCell::kReuseIdentifier);

    if (isSavedMessagesMode())
        setupSavedMessagesHeader();
    else
        setupHeader();
    // A first size for the screen's width, so the header's constraints hold from the first
    // layout pass; layoutTableHeader fits it to the table's own width.
    const double width = Screen::mainBounds().width();
    // Required width with the lowest priority on height gives the smallest height the constraints
    // allow, for example 56 for the plain header.
    const Size fitted = headerView->systemLayoutSizeFitting(
        Size { width, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
    headerView->setFrame(Rect(0, 0, width, fitted.height));
    table->setTableHeaderView(headerView);

    if (isSavedMessagesMode()) {
        messagesList = SavedMessages::read(*m_preferences);
        // The observation calls savedMessagesChanged when another screen writes.
        // persistSavedMessages writes through it so that this screen is not notified of its own
        // writes.
        m_observation = std::make_unique<SavedMessagesObservation>(
            [weak = weakSelf()] {
                if (const auto self = weak.lock())
                    self->savedMessagesChanged();
            },
            NotificationCenter::defaultCenter(), *m_preferences);
    } else {
        loadTemplateMessages();
    }
    // The table counted its rows when it got its data source, before the list was read.
    table->reloadData();
    // Runs after the background view is set above, because the empty state is drawn into it.
    updateEmptyState();
}

void MessageListTableViewController::viewWillAppear(Animated animated)
{
    TableViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        // Hidden each time the screen appears, since the header draws its own back button.
        navigation->setNavigationBarHidden(true, animated);
        // Without a delegate the edge swipe keeps popping while the bar is hidden.
        navigation->interactivePopGestureRecognizer()->setDelegate(nullptr);
    }
    setNeedsStatusBarAppearanceUpdate();
}

void MessageListTableViewController::viewDidLayoutSubviews()
{
    TableViewController::viewDidLayoutSubviews();
    // Runs after every layout pass, so a change of width or of the title's text size refits the
    // header.
    layoutTableHeader();
}

void MessageListTableViewController::layoutTableHeader()
{
    const auto table = tableView();
    const auto header = table->tableHeaderView();
    if (!header)
        return;
    const double width = table->bounds().width();
    const Size fitted = header->systemLayoutSizeFitting(
        Size { width, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
    Rect frame = header->frame();
    // Within half a point the header is left alone. Without this check every layout pass would
    // reassign the header.
    if (std::abs(fitted.height - frame.height()) <= 0.5)
        return;
    frame.size.height = fitted.height;
    header->setFrame(frame);
    frame.size.width = width;
    header->setFrame(frame);
    // Assigning the header again makes the table read its new height.
    table->setTableHeaderView(header);
}

void MessageListTableViewController::loadTemplateMessages()
{
    // For an unknown sourceName texts() yields nothing and the list keeps its current value. On a
    // new screen that value is empty, which shows the template empty state.
    if (const auto texts = m_templates.texts(receivedString))
        messagesList = *texts;
}

// --- Table

int MessageListTableViewController::numberOfSections(TableView&)
{
    return 1;
}

int MessageListTableViewController::numberOfRows(TableView&, int)
{
    return int(messagesList.size());
}

std::shared_ptr<TableViewCell> MessageListTableViewController::cellForRow(
    TableView& table, const IndexPath& path)
{
    const auto cell = std::dynamic_pointer_cast<MessageCardCell>(
        table.dequeueReusableCell(MessageCardCell::kReuseIdentifier, path));
    // A cell of another type, or a row outside the list because the list changed after the table
    // counted it, gets a blank default cell instead of an out-of-range read.
    if (!cell || path.row < 0 || path.row >= messagesList.size())
        return TableViewCell::create(TableViewCellStyle::Default, QString());
    // The text is copied into both closures, so Copy and Use act on the text the card shows even
    // if messagesList changes later.
    const QString text = messagesList.at(path.row);
    cell->configure(
        text,
        [weak = weakSelf(), text] {
            if (const auto self = weak.lock())
                self->copyToPasteboard(text);
        },
        [weak = weakSelf(), text] {
            if (const auto self = weak.lock())
                self->useMessage(text);
        });
    return cell;
}

void MessageListTableViewController::didSelectRow(TableView& table, const IndexPath& path)
{
    table.deselectRow(path, Animated::Yes);
    // The same bounds check guards against a tap on a row the list no longer has.
    if (path.row >= 0 && path.row < messagesList.size())
        useMessage(messagesList.at(path.row));
}

std::optional<SwipeActionsConfiguration> MessageListTableViewController::trailingSwipeActions(
    TableView&, const IndexPath& path)
{
    // Template lists offer no swipe actions.
    if (!isSavedMessagesMode())
        return std::nullopt;

    SwipeAction remove(SwipeActionStyle::Destructive, QCoreApplication::translate("Localizable", "Delete"),
        [weak = weakSelf(), path](const SwipeAction&, View&, const SwipeAction::Completion& completion) {
            const auto self = weak.lock();
            if (!self) {
                completion(false);
                return;
            }
            completion(self->deleteMessage(path));
        });
    if (const auto image = Image::systemNamed(QStringLiteral("trash")))
        remove.setImage(*image);
    remove.setBackgroundColor(Theme::danger());

    SwipeAction edit(SwipeActionStyle::Normal, QCoreApplication::translate("Localizable", "Edit"),
        [weak = weakSelf(), path](const SwipeAction&, View&, const SwipeAction::Completion& completion) {
            const auto self = weak.lock();
            if (!self) {
                completion(false);
                return;
            }
            // A row that has vanished opens nothing, yet the swipe still completes.
            if (path.row >= 0 && path.row < self->messagesList.size())
                self->presentEditor(self->messagesList.at(path.row), path.row);
            completion(true);
        });
    if (const auto image = Image::systemNamed(QStringLiteral("pencil")))
        edit.setImage(*image);
    edit.setBackgroundColor(Theme::accent());

    SwipeActionsConfiguration configuration;
    configuration.actions = { remove, edit };
    // Delete comes first, so turning off the full-swipe action stops a long swipe from deleting
    // without a tap.
    configuration.performsFirstActionWithFullSwipe = false;
    return configuration;
}

// --- Actions

void MessageListTableViewController::didTapBack()
{
    if (const auto navigation = navigationController())
        navigation->popViewController(Animated::Yes);
}

void MessageListTableViewController::didTapAddMessage()
{
    presentEditor(std::nullopt, std::nullopt);
}

void MessageListTableViewController::savedMessagesChanged()
{
    reloadSavedMessages();
}

void MessageListTableViewController::useMessage(const QString& text)
{
    // A failed hand-off is logged, and no toast is shown.
    if (!applyToSendScreen(text)) {
        systemLog(QStringLiteral("Failed to apply template because the Send tab was unavailable"));
        return;
    }
    Toast::show(QCoreApplication::translate("Localizable", "Message added"));
}

// Walks from the navigation controller to the tab bar, then to the first tab's navigation
// controller and its root. Every missing link returns false. The tab switches only after
// SendScreenHandOff::apply succeeds, so a failed hand-off leaves the person on this list.
bool MessageListTableViewController::applyToSendScreen(const QString& text)
{
    const auto navigation = navigationController();
    if (!navigation)
        return false;
    const auto tabs = navigation->tabBarController();
    if (!tabs || tabs->viewControllers().empty())
        return false;
    const auto sendNavigation
        = std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers().front());
    if (!sendNavigation || sendNavigation->viewControllers().empty())
        return false;
    const auto sendRoot = sendNavigation->viewControllers().front();
    if (!SendScreenHandOff::apply(*sendRoot, text))
        return false;
    // Index 0 is the tab whose root received the text.
    tabs->setSelectedIndex(0);
    return true;
}

void MessageListTableViewController::copyToPasteboard(const QString& text)
{
    Pasteboard::general().setString(text);
    Toast::show(QCoreApplication::translate("Localizable", "Copied to clipboard"));
}

void MessageListTableViewController::presentEditor(
    const std::optional<QString>& existingText, std::optional<qsizetype> editingIndex)
{
    // No existing text means a new message. editingIndex is carried to saveEditedMessage, which
    // decides between inserting and replacing.
    const auto sheet = AddEditMessageSheet::create(existingText);
    // The sheet is captured weakly because the closure is stored in the sheet itself; a strong
    // capture would let the sheet keep itself alive.
    sheet->onSave = [weak = weakSelf(), weakSheet = std::weak_ptr(sheet), editingIndex](const QString& text) {
        if (const auto self = weak.lock())
            self->saveEditedMessage(text, editingIndex, weakSheet);
    };
    present(sheet, Animated::Yes);
}

} // namespace velomi
