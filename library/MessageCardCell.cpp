/*
 * Builds the message card row and routes its two buttons to handlers given by configure. The
 * constructor makes the card, label and buttons. create() then runs setupCardLayout, which must
 * run after construction because the button actions capture a weak reference to the owned cell.
 * configure sets the shown and spoken text, both shortened by limitedText to kShownLength, and
 * stores the handlers. prepareForReuse clears the handlers so a recycled cell cannot run the
 * previous row's actions.
 */
#include "library/MessageCardCell.h"

#include "kit/ButtonStyle.h"
#include "kit/CardView.h"
#include "kit/GradientButton.h"
#include "kit/Theme.h"
#include "platform/foundation/WholeCharacters.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

struct CardCellStyle {
    double cardCornerRadius = 20;
    double sideInset = 22;
    // Also the gap between consecutive cards and below the list's header.
    double cardTop = 14;
    double contentInset = 18;
    double buttonsGap = 16;
    double buttonSpacing = 10;
    double textSize = 15.5;
    double lineSpacing = 4;
};

const CardCellStyle kStyle;

// A card shows the start of a message that long; Copy and Use still take all of it. A stored
// list may hold messages of any length, and laying one out whole could take seconds.
constexpr qsizetype kShownLength = 2000;

} // namespace

std::shared_ptr<MessageCardCell> MessageCardCell::create(
    TableViewCellStyle style, const QString& reuseIdentifier)
{
    std::shared_ptr<MessageCardCell> cell(new MessageCardCell(style, reuseIdentifier));
    cell->setupCardLayout();
    return cell;
}

MessageCardCell::MessageCardCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
    , cardView(CardView::create(kStyle.cardCornerRadius))
    , messageLabel(Label::create())
    , copyButton(
          makeSoftButton(QCoreApplication::translate("Localizable", "Copy"), QStringLiteral("doc.on.doc")))
    , useButton(GradientButton::create())
{
    applyButtonStyle(
        *useButton, QCoreApplication::translate("Localizable", "Use"), QStringLiteral("arrow.up.forward"));
    useButton->setTintColor(Color::white());
    useButton->setTitleColor(Color::white());
    // With zero shadow opacity, the Use button casts no shadow on the card.
    useButton->layer()->setShadowOpacity(0);
}

void MessageCardCell::setupCardLayout()
{
    const auto& content = contentView();
    // The row and its content view are clear and have no selection highlight, so only the card is
    // seen.
    setBackgroundColor(Color::clear());
    content->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    cardView->setClipsToBounds(false);
    cardView->setPinnedToFrame(false);
    messageLabel->setNumberOfLines(0);
    messageLabel->setPinnedToFrame(false);

    // Weak captures: a strong capture in the buttons' actions would tie the cell to its own
    // subviews in a cycle.
    const std::weak_ptr<MessageCardCell> weakSelf = sharedAs<MessageCardCell>();
    copyButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapCopy();
    });
    useButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapUse();
    });

    // FillEqually gives Copy and Use equal widths whatever their titles.
    auto buttons = StackView::create({ copyButton, useButton });
    buttons->setAxis(LayoutAxis::Horizontal);
    buttons->setSpacing(kStyle.buttonSpacing);
    buttons->setDistribution(StackDistribution::FillEqually);
    buttons->setPinnedToFrame(false);

    content->addSubview(cardView);
    cardView->addSubview(messageLabel);
    cardView->addSubview(buttons);
    // The card is inset 22 points at each side and 14 from the top but is flush with the bottom,
    // so the 14-point top gap is also the gap between consecutive cards. Inside, label and buttons
    // share an 18-point inset, and the label wraps to any number of lines, so the card's height,
    // and so the row's, follows the text.
    LayoutConstraint::activate({
        cardView->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.sideInset),
        cardView->trailingAnchor().equalTo(content->trailingAnchor(), -kStyle.sideInset),
        cardView->topAnchor().equalTo(content->topAnchor(), kStyle.cardTop),
        cardView->bottomAnchor().equalTo(content->bottomAnchor()),
        messageLabel->leadingAnchor().equalTo(cardView->leadingAnchor(), kStyle.contentInset),
        messageLabel->trailingAnchor().equalTo(cardView->trailingAnchor(), -kStyle.contentInset),
        messageLabel->topAnchor().equalTo(cardView->topAnchor(), kStyle.contentInset),
        buttons->leadingAnchor().equalTo(messageLabel->leadingAnchor()),
        buttons->trailingAnchor().equalTo(messageLabel->trailingAnchor()),
        buttons->topAnchor().equalTo(messageLabel->bottomAnchor(), kStyle.buttonsGap),
        buttons->bottomAnchor().equalTo(cardView->bottomAnchor(), -kStyle.contentInset),
    });
}

void MessageCardCell::configure(const QString& text, Handler onCopy, Handler onUse)
{
    TextAttributes attributes;
    attributes.font = Theme::font(kStyle.textSize);
    attributes.foregroundColor = Theme::inkSecondary();
    attributes.lineSpacing = kStyle.lineSpacing;
    messageLabel->setAttributedText(AttributedText(limitedText(text, kShownLength), attributes));
    // A screen reader names the row by its message, as far as the card shows it; its buttons stay
    // its children.
    setAccessibilityLabel(limitedText(text, kShownLength));
    // Each configure replaces both handlers, and a tap runs whichever pair was set last.
    copyHandler = std::move(onCopy);
    useHandler = std::move(onUse);
}

void MessageCardCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    copyHandler = nullptr;
    useHandler = nullptr;
}

void MessageCardCell::didTapCopy()
{
    // A copy: the handler may reconfigure this cell while it runs.
    if (const Handler handler = copyHandler)
        handler();
}

void MessageCardCell::didTapUse()
{
    // Copied for the same reason as the copy handler.
    if (const Handler handler = useHandler)
        handler();
}

FocusRingShape MessageCardCell::focusRingShape() const
{
    // Falls back to the row's own ring when there is no card view.
    if (!cardView)
        return TableViewCell::focusRingShape();
    // The card's bounds are converted into the cell's coordinates and paired with the card's
    // corner radius, so the ring traces the rounded card rather than the full-width row.
    return { cardView->convert(cardView->bounds(), this), cardView->layer()->cornerRadius() };
}

} // namespace velomi
