/*
 * Builds the categories screen as a scroll view holding a title, a subtitle and two titled cards:
 * one with a single row for saved messages, one with a row per template category. Counts are
 * filled in after the layout exists. The template counts are read once at load, and the saved
 * count is read at load and again each time the view is about to appear. Tapping a row pushes a
 * MessageListTableViewController for that row's source name and title, and the saved row passes
 * kSavedMessagesSentinel instead. The category table is loaded lazily and kept for the
 * controller's life.
 */
#include "library/MessageCategoryTableViewController.h"

#include "kit/CardView.h"
#include "kit/PaperBackgroundView.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "library/MessageListTableViewController.h"
#include "library/SavedMessages.h"
#include "library/TemplateCategoryRowView.h"
#include "platform/controllers/NavigationController.h"
#include "platform/foundation/Preferences.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

struct CategoriesStyle {
    double sideInset = 22;
    double titleTop = 24;
    double subtitleGap = 10;
    double sectionGap = 24;
    double headerGap = 11;
    double bottomInset = 24;
    double cardCornerRadius = 24;
    double subtitleSize = 15;
    double headerKern = 1.44;
};

const CategoriesStyle kStyle;

// Shared by the title and subtitle; a `lines` of 0 lets the label wrap to any number of lines.
std::shared_ptr<Label> makeLabel(const QString& text, const Font& font, const Color& color, int lines)
{
    auto label = Label::create();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    label->setPinnedToFrame(false);
    return label;
}

std::shared_ptr<CardView> makeCard()
{
    auto card = CardView::create(kStyle.cardCornerRadius);
    card->setClipsToBounds(false);
    card->setPinnedToFrame(false);
    return card;
}

} // namespace

std::shared_ptr<MessageCategoryTableViewController> MessageCategoryTableViewController::create(
    std::shared_ptr<Preferences> preferences, TemplateResources templates)
{
    return std::shared_ptr<MessageCategoryTableViewController>(
        new MessageCategoryTableViewController(std::move(preferences), std::move(templates)));
}

MessageCategoryTableViewController::MessageCategoryTableViewController(
    std::shared_ptr<Preferences> preferences, TemplateResources templates)
    : m_preferences(std::move(preferences))
    , m_templates(std::move(templates))
{
}

const QList<TemplateCategory>& MessageCategoryTableViewController::categories()
{
    // Loaded on first use and kept, so buildLayout, the counts and rowTapped all index the same
    // list and the row tags stay valid.
    if (!m_categories)
        m_categories = templateCategories();
    return *m_categories;
}

void MessageCategoryTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // This screen is always shown in light appearance, whatever the system setting.
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    const auto root = view();
    root->setBackgroundColor(Theme::canvas());
    installPaperBackground(*root);
    // Layout comes first: both count loaders write into the row views it creates, and no counts
    // appear without those rows.
    buildLayout();
    loadPredefinedCounts();
    updateSavedMessagesCount();
}

void MessageCategoryTableViewController::viewWillAppear(Animated animated)
{
    ViewController::viewWillAppear(animated);
    // The bar is hidden each time the screen is about to appear, animated when the appearance is.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Refreshed here as well as at load, so a count changed while another screen was on top is
    // current when this one shows again.
    updateSavedMessagesCount();
}

void MessageCategoryTableViewController::buildLayout()
{
    const auto root = view();
    scrollView = ScrollView::create();
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setAccessibilityIdentifier(QStringLiteral("categories.table"));
    scrollView->setPinnedToFrame(false);
    root->addSubview(scrollView);

    auto title = makeLabel(QCoreApplication::translate("Localizable", "Velomi Texts"),
        Theme::screenTitleFont(), Theme::ink(), 1);
    title->setAccessibilityTraits(AccessibilityTrait::Header);
    title->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    auto subtitle
        = makeLabel(QCoreApplication::translate("Localizable", "Reusable messages for everyday situations."),
            Theme::font(kStyle.subtitleSize), Theme::textSecondary(), 0);
    subtitle->setAdjustsFontForContentSizeCategory(true, TextStyle::Body);
    auto firstHeader = makeSectionHeader(
        QCoreApplication::translate("Localizable", "My Messages"), Theme::textTertiary(), kStyle.headerKern);
    firstHeader->setPinnedToFrame(false);
    auto firstCard = makeCard();
    auto secondHeader = makeSectionHeader(
        QCoreApplication::translate("Localizable", "Velomi Texts"), Theme::textTertiary(), kStyle.headerKern);
    secondHeader->setPinnedToFrame(false);
    auto secondCard = makeCard();
    auto rowStack = StackView::create();
    rowStack->setAxis(LayoutAxis::Vertical);
    rowStack->setPinnedToFrame(false);

    // Only these are direct content of the scroll view; the rows go inside the cards.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> {
             title, subtitle, firstHeader, firstCard, secondHeader, secondCard })
        scrollView->addSubview(view);
    secondCard->addSubview(rowStack);

    using Self = MessageCategoryTableViewController;
    // Row actions hold the controller weakly, so the rows in its view do not keep it alive.
    const std::weak_ptr<Self> weakSelf = std::static_pointer_cast<Self>(shared_from_this());

    // Created with both flags true, as a category row gets when it is both the first and the last
    // in its card, since it is the only row in its card.
    auto myMessagesRow = TemplateCategoryRowView::create(savedMessagesCategory(), true, true);
    myMessagesRow->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->myMessagesTapped();
    });
    firstCard->addSubview(myMessagesRow);
    // Held weakly: the card owns the row, and updateSavedMessagesCount does nothing once it has
    // gone.
    m_myMessagesRow = myMessagesRow;

    const auto& table = categories();
    for (qsizetype i = 0; i < table.size(); ++i) {
        // The second argument is true for the last row and the third for the first; with three
        // categories, rows 0, 1 and 2 get (false, true), (false, false) and (true, false).
        auto row = TemplateCategoryRowView::create(table[i], i == table.size() - 1, i == 0);
        // The tag is the row's index into categories(), which rowTapped reads back to pick the
        // category.
        row->setTag(int(i));
        row->addAction(ControlEvent::TouchUpInside, [weakSelf, weakRow = std::weak_ptr(row)] {
            const auto self = weakSelf.lock();
            const auto row = weakRow.lock();
            if (self && row)
                self->rowTapped(*row);
        });
        // m_rowViews keeps the order of categories(), which refreshCategoryCounts relies on.
        m_rowViews.push_back(row);
        rowStack->addArrangedSubview(row);
    }

    const auto& frame = scrollView->frameLayoutGuide();
    const auto& content = scrollView->contentLayoutGuide();
    const double inset = kStyle.sideInset;
    // The content guide's width equals the frame's, so the page scrolls only vertically. Its
    // height comes from the vertical chain title, subtitle, header, card, header, card, with the
    // last card pinned 24 points above the content bottom. Titles and headers bound only their
    // trailing edge, so short text keeps its natural width while long text stops 22 points from
    // the edge.
    LayoutConstraint::activate({
        scrollView->topAnchor().equalTo(root->safeAreaLayoutGuide()->topAnchor()),
        scrollView->bottomAnchor().equalTo(root->bottomAnchor()),
        scrollView->leadingAnchor().equalTo(root->leadingAnchor()),
        scrollView->trailingAnchor().equalTo(root->trailingAnchor()),
        content->widthAnchor().equalTo(frame->widthAnchor()),

        title->topAnchor().equalTo(content->topAnchor(), kStyle.titleTop),
        title->leadingAnchor().equalTo(frame->leadingAnchor(), inset),
        title->trailingAnchor().lessThanOrEqualTo(frame->trailingAnchor(), -inset),

        subtitle->topAnchor().equalTo(title->bottomAnchor(), kStyle.subtitleGap),
        subtitle->leadingAnchor().equalTo(title->leadingAnchor()),
        subtitle->trailingAnchor().lessThanOrEqualTo(frame->trailingAnchor(), -inset),

        firstHeader->topAnchor().equalTo(subtitle->bottomAnchor(), kStyle.sectionGap),
        firstHeader->leadingAnchor().equalTo(title->leadingAnchor()),
        firstHeader->trailingAnchor().lessThanOrEqualTo(frame->trailingAnchor(), -inset),

        firstCard->topAnchor().equalTo(firstHeader->bottomAnchor(), kStyle.headerGap),
        firstCard->leadingAnchor().equalTo(frame->leadingAnchor(), inset),
        firstCard->trailingAnchor().equalTo(frame->trailingAnchor(), -inset),

        myMessagesRow->topAnchor().equalTo(firstCard->topAnchor()),
        myMessagesRow->bottomAnchor().equalTo(firstCard->bottomAnchor()),
        myMessagesRow->leadingAnchor().equalTo(firstCard->leadingAnchor()),
        myMessagesRow->trailingAnchor().equalTo(firstCard->trailingAnchor()),

        secondHeader->topAnchor().equalTo(firstCard->bottomAnchor(), kStyle.sectionGap),
        secondHeader->leadingAnchor().equalTo(title->leadingAnchor()),
        secondHeader->trailingAnchor().lessThanOrEqualTo(frame->trailingAnchor(), -inset),

        secondCard->topAnchor().equalTo(secondHeader->bottomAnchor(), kStyle.headerGap),
        secondCard->leadingAnchor().equalTo(frame->leadingAnchor(), inset),
        secondCard->trailingAnchor().equalTo(frame->trailingAnchor(), -inset),
        secondCard->bottomAnchor().equalTo(content->bottomAnchor(), -kStyle.bottomInset),

        rowStack->topAnchor().equalTo(secondCard->topAnchor()),
        rowStack->bottomAnchor().equalTo(secondCard->bottomAnchor()),
        rowStack->leadingAnchor().equalTo(secondCard->leadingAnchor()),
        rowStack->trailingAnchor().equalTo(secondCard->trailingAnchor()),
    });
}

void MessageCategoryTableViewController::loadPredefinedCounts()
{
    // The counts are read once per load; refreshCategoryCounts then writes them into the rows.
    m_predefinedCounts = readPredefinedCounts(m_templates, categories());
    refreshCategoryCounts();
}

void MessageCategoryTableViewController::refreshCategoryCounts()
{
    const auto& table = categories();
    // Stops at the shorter of the rows and the table, so a mismatch never indexes past either.
    for (std::size_t i = 0; i < m_rowViews.size() && qsizetype(i) < table.size(); ++i) {
        // The count is looked up by the category's source name in the counts read at load.
        const qsizetype count = predefinedCount(m_predefinedCounts, table[qsizetype(i)].sourceName);
        m_rowViews[i]->countLabel->setText(QString::number(count));
    }
}

void MessageCategoryTableViewController::updateSavedMessagesCount()
{
    if (const auto row = m_myMessagesRow.lock())
        row->countLabel->setText(QString::number(SavedMessages::read(*m_preferences).size()));
}

void MessageCategoryTableViewController::rowTapped(const TemplateCategoryRowView& sender)
{
    const auto& table = categories();
    const int index = sender.tag();
    // A tag outside the table is ignored rather than used as an index.
    if (index < 0 || index >= table.size())
        return;
    const TemplateCategory& category = table[index];
    openMessageList(category.sourceName, category.title);
}

void MessageCategoryTableViewController::myMessagesTapped()
{
    // The saved list is opened with the sentinel in place of a category's source name.
    openMessageList(
        QString::fromUtf8(kSavedMessagesSentinel), QCoreApplication::translate("Localizable", "My Messages"));
}

void MessageCategoryTableViewController::openMessageList(
    const QString& receivedString, const QString& displayTitle)
{
    const auto navigation = navigationController();
    // Without a navigation controller nothing is pushed.
    if (!navigation)
        return;
    // Each tap builds a new list controller that shares this screen's preferences and template
    // resources; both strings are set before the push.
    auto list = MessageListTableViewController::create(m_preferences, m_templates);
    list->receivedString = receivedString;
    list->displayTitle = displayTitle;
    navigation->pushViewController(list, Animated::Yes);
}

} // namespace velomi
