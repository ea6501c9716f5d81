// The message list's own drawing: its header (round back button, title, and in saved-messages
// mode the add button and the swipe hint) and its empty states.
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "library/MessageListTableViewController.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <numbers>

namespace velomi {

namespace {

// Sizes and gaps of the list header, in points. The back and add buttons are constrained to 40 by
// 40, so a corner radius of 20, half their side, draws them as circles. In plain mode the header's
// height follows from buttonTop 10 + buttonSize 40 + buttonBottom 6 = 56.
struct HeaderStyle {
    double sideInset = 22;
    double buttonTop = 10;
    double buttonBottom = 6;
    double buttonSize = 40;
    double titleGap = 14;
    double addButtonGap = 10;
    double hintTop = 16;
    double hintLeading = 24;
    double hintBottom = 2;
    double hintSpacing = 7;
    double hintSymbolSize = 11;
    double hintTextSize = 13;
    double roundSymbolSize = 15;
    double roundCornerRadius = 20;
    double hairlineWidth = 1;
    double shadowOpacity = 0.05;
    Size shadowOffset { 0, 1 };
    double shadowRadius = 1;
};

// Sizes of both empty states. Everything except the templateLabel fields belongs to the
// saved-messages stack. afterTile, afterTitle and afterBody are the custom gaps that follow each
// item in that stack, and bodyMaxWidth caps the body text so it wraps into a narrow centred
// column.
struct EmptyStateStyle {
    double tileSize = 118;
    double tileCornerRadius = 36;
    double tileBorderAlpha = 0.14;
    // A slight tilt, −π/30, makes the tile look placed by hand.
    double tileRotation = -std::numbers::pi / 30;
    double tileSymbolSize = 38;
    double shadowOpacity = 0.08;
    Size shadowOffset { 0, 8 };
    double shadowRadius = 17;
    double afterTile = 26;
    double afterTitle = 10;
    double afterBody = 24;
    double titleSize = 24;
    double bodySize = 15;
    double bodyMaxWidth = 260;
    double buttonSymbolSize = 13;
    double buttonImagePadding = 9;
    DirectionalEdgeInsets buttonInsets { 14, 26, 14, 26 };
    double buttonTitleSize = 15;
    double buttonCornerRadius = 16;
    // The stack sits a little above the middle, where the eye expects it.
    double centerLift = 40;
    double sideMargin = 32;
    double templateLabelTop = 160;
    double templateLabelSize = 14;
};

// Single constant instances read by every drawing method below. kHeader.hairlineWidth also sets
// the border of the empty-state tile.
const HeaderStyle kHeader;
const EmptyStateStyle kEmpty;

// Uses the named font when Font::named yields one, and otherwise the bold system font. Either way
// the title is 24 points.
Font emptyTitleFont()
{
    if (auto font = Font::named(QStringLiteral("GoogleSans-Bold"), kEmpty.titleSize))
        return *font;
    return Font::system(kEmpty.titleSize, FontWeight::Bold);
}

} // namespace

// The shared look of the header's back and add buttons: a symbol in ink on the surface colour, a
// hairline border, and a faint shadow one point below. The size comes from the caller's
// constraints; both callers give 40 by 40, which with radius 20 makes a circle.
std::shared_ptr<PressableButton> MessageListTableViewController::makeRoundIconButton(
    const QString& symbolName)
{
    auto button = PressableButton::create();
    button->setImage(Image::systemNamed(
        symbolName, SymbolConfiguration { kHeader.roundSymbolSize, FontWeight::Semibold }));
    button->setTintColor(Theme::ink());
    button->setBackgroundColor(Theme::surface());
    const auto& layer = button->layer();
    layer->setCornerRadius(kHeader.roundCornerRadius);
    layer->setBorderWidth(kHeader.hairlineWidth);
    layer->setBorderColor(Theme::hairline());
    layer->setShadowColor(Theme::ink());
    layer->setShadowOpacity(kHeader.shadowOpacity);
    layer->setShadowOffset(kHeader.shadowOffset);
    layer->setShadowRadius(kHeader.shadowRadius);
    button->setPinnedToFrame(false);
    return button;
}

// titleLabel is an out parameter and the back button is returned so that each header adds its own
// constraints to them. The plain header pins the back button to the header's bottom; the saved
// header anchors the add button and the hint row to it. Only the top, leading and size are fixed
// here.
std::shared_ptr<PressableButton> MessageListTableViewController::addBackButtonAndTitle(
    const QString& title, std::shared_ptr<Label>& titleLabel)
{
    auto back = makeRoundIconButton(QStringLiteral("chevron.backward"));
    back->setAccessibilityLabel(QCoreApplication::translate("Localizable", "Back"));
    // The header view is owned by this controller, so capturing it strongly would make its own
    // button keep it alive. Once the controller is gone the tap does nothing.
    back->addAction(ControlEvent::TouchUpInside, [weak = weakSelf()] {
        if (const auto self = weak.lock())
            self->didTapBack();
    });

    titleLabel = Label::create();
    titleLabel->setText(title);
    titleLabel->setFont(Theme::screenTitleFont());
    titleLabel->setTextColor(Theme::ink());
    // The title scales with the person's text-size setting at the Title2 style. That can change
    // its height, and layoutTableHeader then refits the header.
    titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    titleLabel->setPinnedToFrame(false);

    headerView->addSubview(back);
    headerView->addSubview(titleLabel);
    // The title sits 14 points after the back button and is centred on it vertically, so the
    // button alone sets the header's top row.
    LayoutConstraint::activate({
        back->leadingAnchor().equalTo(headerView->leadingAnchor(), kHeader.sideInset),
        back->topAnchor().equalTo(headerView->topAnchor(), kHeader.buttonTop),
        back->widthAnchor().equalToConstant(kHeader.buttonSize),
        back->heightAnchor().equalToConstant(kHeader.buttonSize),
        titleLabel->leadingAnchor().equalTo(back->trailingAnchor(), kHeader.titleGap),
        titleLabel->centerYAnchor().equalTo(back->centerYAnchor()),
    });
    return back;
}

void MessageListTableViewController::setupHeader()
{
    std::shared_ptr<Label> title;
    // A category opened without a display title shows its raw receivedString instead.
    const auto back = addBackButtonAndTitle(displayTitle.isEmpty() ? receivedString : displayTitle, title);
    // Pinning the back button's bottom closes the vertical chain, 10 + 40 + 6 = 56, which
    // systemLayoutSizeFitting needs to find a height. The title's trailing edge may not pass 22
    // points from the right, so a long title stops before the edge.
    LayoutConstraint::activate({
        back->bottomAnchor().equalTo(headerView->bottomAnchor(), -kHeader.buttonBottom),
        title->trailingAnchor().lessThanOrEqualTo(headerView->trailingAnchor(), -kHeader.sideInset),
    });
}

// The title is fixed rather than taken from displayTitle. The vertical chain runs 10 from the top,
// the 40-point buttons, 16 down to the hint row, then the row's own height and 2 to the bottom, so
// a wrapping hint makes the header taller.
void MessageListTableViewController::setupSavedMessagesHeader()
{
    std::shared_ptr<Label> title;
    const auto back = addBackButtonAndTitle(QCoreApplication::translate("Localizable", "My Messages"), title);

    auto add = makeRoundIconButton(QStringLiteral("plus"));
    add->setAccessibilityIdentifier(QStringLiteral("messages.addButton"));
    add->setAccessibilityLabel(QCoreApplication::translate("Localizable", "Add Message"));
    add->addAction(ControlEvent::TouchUpInside, [weak = weakSelf()] {
        if (const auto self = weak.lock())
            self->didTapAddMessage();
    });

    auto symbol = ImageView::create(Image::systemNamed(QStringLiteral("arrow.right.to.line"),
        SymbolConfiguration { kHeader.hintSymbolSize, FontWeight::Medium }));
    symbol->setTintColor(Theme::textTertiary());
    auto hint = Label::create();
    hint->setText(QCoreApplication::translate("Localizable", "Swipe left on a message to edit or delete."));
    hint->setFont(Theme::font(kHeader.hintTextSize));
    hint->setTextColor(Theme::textTertiary());
    // Zero lines lets the hint wrap. Its trailing constraint below gives it the width bound that
    // wrapping needs.
    hint->setNumberOfLines(0);
    auto hintRow = StackView::create({ symbol, hint });
    hintRow->setAxis(LayoutAxis::Horizontal);
    hintRow->setSpacing(kHeader.hintSpacing);
    hintRow->setAlignment(StackAlignment::Center);
    hintRow->setPinnedToFrame(false);
    // The whole row is kept, not just the label, so updateEmptyState hides the symbol and the text
    // together.
    savedHintLabel = hintRow;

    headerView->addSubview(add);
    headerView->addSubview(hintRow);
    LayoutConstraint::activate({
        title->trailingAnchor().lessThanOrEqualTo(add->leadingAnchor(), -kHeader.addButtonGap),
        add->centerYAnchor().equalTo(back->centerYAnchor()),
        add->trailingAnchor().equalTo(headerView->trailingAnchor(), -kHeader.sideInset),
        add->widthAnchor().equalToConstant(kHeader.buttonSize),
        add->heightAnchor().equalToConstant(kHeader.buttonSize),
        hintRow->topAnchor().equalTo(back->bottomAnchor(), kHeader.hintTop),
        hintRow->leadingAnchor().equalTo(headerView->leadingAnchor(), kHeader.hintLeading),
        hintRow->trailingAnchor().lessThanOrEqualTo(headerView->trailingAnchor(), -kHeader.sideInset),
        hintRow->bottomAnchor().equalTo(headerView->bottomAnchor(), -kHeader.hintBottom),
    });
}

// Called after every change to messagesList. The old empty state is removed first, so repeated
// calls never stack two. The background view ignores touches unless it holds a button. For
// example, deleting the last saved message hides the hint, builds the saved empty state and makes
// the background interactive.
void MessageListTableViewController::updateEmptyState()
{
    if (savedHintLabel)
        savedHintLabel->setHidden(messagesList.isEmpty());
    if (emptyStateView) {
        emptyStateView->removeFromSuperview();
        emptyStateView.reset();
    }
    const auto background = tableView()->backgroundView();
    // Without a background view there is nowhere to draw an empty state, so the list simply shows
    // nothing.
    if (!background)
        return;
    background->setUserInteractionEnabled(false);
    // A non-empty list keeps the removal above and draws nothing more.
    if (!messagesList.isEmpty())
        return;
    if (isSavedMessagesMode()) {
        emptyStateView = buildSavedEmptyState(*background);
        // So that its button can be tapped.
        background->setUserInteractionEnabled(true);
    } else {
        emptyStateView = buildTemplateEmptyState(*background);
    }
}

// A vertical stack of a tile, a title, a body and a button, centred horizontally and lifted 40
// points above the middle. It keeps at least 32 points from each side. The returned view is kept
// in emptyStateView so that the next updateEmptyState can remove it.
std::shared_ptr<View> MessageListTableViewController::buildSavedEmptyState(View& background)
{
    auto tile = View::create();
    tile->setBackgroundColor(Theme::accentSoft());
    const auto& tileLayer = tile->layer();
    tileLayer->setCornerRadius(kEmpty.tileCornerRadius);
    tileLayer->setBorderWidth(kHeader.hairlineWidth);
    tileLayer->setBorderColor(Theme::accent().withAlpha(kEmpty.tileBorderAlpha));
    tileLayer->setShadowColor(Theme::ink());
    tileLayer->setShadowOpacity(kEmpty.shadowOpacity);
    tileLayer->setShadowOffset(kEmpty.shadowOffset);
    tileLayer->setShadowRadius(kEmpty.shadowRadius);
    // The tile turns by the 6-degree tilt, and its bookmark symbol turns with it because it is the
    // tile's subview.
    tile->setTransform(AffineTransform::rotation(kEmpty.tileRotation));
    tile->setPinnedToFrame(false);
    auto symbol = ImageView::create(Image::systemNamed(
        QStringLiteral("bookmark.fill"), SymbolConfiguration { kEmpty.tileSymbolSize, FontWeight::Regular }));
    symbol->setTintColor(Theme::accentStrong());
    symbol->setPinnedToFrame(false);
    tile->addSubview(symbol);

    auto title = Label::create();
    title->setText(QCoreApplication::translate("Localizable", "No messages yet"));
    title->setFont(emptyTitleFont());
    title->setTextColor(Theme::ink());
    title->setTextAlignment(TextAlignment::Center);

    auto body = Label::create();
    body->setText(QCoreApplication::translate(
        "Localizable", "Save messages you use often. They’ll appear here and on the Send screen."));
    body->setFont(Theme::font(kEmpty.bodySize));
    body->setTextColor(Theme::textSecondary());
    body->setTextAlignment(TextAlignment::Center);
    body->setNumberOfLines(0);

    auto button = PressableButton::create();
    ButtonConfiguration configuration = ButtonConfiguration::plain();
    configuration.title = QCoreApplication::translate("Localizable", "Create first message");
    configuration.image = Image::systemNamed(QStringLiteral("plus"));
    configuration.preferredSymbolConfigurationForImage
        = SymbolConfiguration { kEmpty.buttonSymbolSize, FontWeight::Bold };
    configuration.imagePadding = kEmpty.buttonImagePadding;
    configuration.contentInsets = kEmpty.buttonInsets;
    configuration.titleFont = Theme::font(kEmpty.buttonTitleSize, FontWeight::Bold);
    button->setConfiguration(configuration);
    button->setBackgroundColor(Theme::ink());
    button->setTintColor(Color::white());
    const auto& buttonLayer = button->layer();
    buttonLayer->setCornerRadius(kEmpty.buttonCornerRadius);
    buttonLayer->setShadowColor(Theme::ink());
    buttonLayer->setShadowOpacity(kEmpty.shadowOpacity);
    buttonLayer->setShadowOffset(kEmpty.shadowOffset);
    buttonLayer->setShadowRadius(kEmpty.shadowRadius);
    // Leads to the same editor as the header's add button, with no text and no index, so a save
    // inserts a new message.
    button->addAction(ControlEvent::TouchUpInside, [weak = weakSelf()] {
        if (const auto self = weak.lock())
            self->didTapAddMessage();
    });

    auto stack = StackView::create({ tile, title, body, button });
    stack->setAxis(LayoutAxis::Vertical);
    stack->setAlignment(StackAlignment::Center);
    stack->setCustomSpacing(kEmpty.afterTile, tile.get());
    stack->setCustomSpacing(kEmpty.afterTitle, title.get());
    stack->setCustomSpacing(kEmpty.afterBody, body.get());
    stack->setPinnedToFrame(false);
    background.addSubview(stack);
    LayoutConstraint::activate({
        stack->centerXAnchor().equalTo(background.centerXAnchor()),
        stack->centerYAnchor().equalTo(background.centerYAnchor(), -kEmpty.centerLift),
        stack->leadingAnchor().greaterThanOrEqualTo(background.leadingAnchor(), kEmpty.sideMargin),
        stack->trailingAnchor().lessThanOrEqualTo(background.trailingAnchor(), -kEmpty.sideMargin),
        body->widthAnchor().lessThanOrEqualToConstant(kEmpty.bodyMaxWidth),
        tile->widthAnchor().equalToConstant(kEmpty.tileSize),
        tile->heightAnchor().equalToConstant(kEmpty.tileSize),
        symbol->centerXAnchor().equalTo(tile->centerXAnchor()),
        symbol->centerYAnchor().equalTo(tile->centerYAnchor()),
    });
    return stack;
}

std::shared_ptr<View> MessageListTableViewController::buildTemplateEmptyState(View& background)
{
    auto label = Label::create();
    label->setText(QCoreApplication::translate("Localizable", "No messages in this category yet."));
    label->setFont(Theme::font(kEmpty.templateLabelSize));
    label->setTextColor(Theme::textSecondary());
    label->setTextAlignment(TextAlignment::Center);
    label->setPinnedToFrame(false);
    background.addSubview(label);
    LayoutConstraint::activate({
        label->centerXAnchor().equalTo(background.centerXAnchor()),
        label->topAnchor().equalTo(background.topAnchor(), kEmpty.templateLabelTop),
    });
    return label;
}

} // namespace velomi
