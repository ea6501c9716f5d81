#include "library/MessageCardCell.h"

#include "kit/ButtonStyle.h"
#include "kit/CardView.h"
#include "kit/GradientButton.h"
#include "kit/Theme.h"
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
    , m_cardView(CardView::create(kStyle.cardCornerRadius))
    , m_messageLabel(Label::create())
    , m_copyButton(
          makeSoftButton(QCoreApplication::translate("Localizable", "Copy"), QStringLiteral("doc.on.doc")))
    , m_useButton(GradientButton::create())
{
    applyButtonStyle(
        *m_useButton, QCoreApplication::translate("Localizable", "Use"), QStringLiteral("arrow.up.forward"));
    m_useButton->setTintColor(Color::white());
    m_useButton->setTitleColor(Color::white());
    m_useButton->layer()->setShadowOpacity(0);
}

void MessageCardCell::setupCardLayout()
{
    const auto& content = contentView();
    setBackgroundColor(Color::clear());
    content->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    m_cardView->setClipsToBounds(false);
    m_cardView->setPinnedToFrame(false);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setPinnedToFrame(false);

    const std::weak_ptr<MessageCardCell> weakSelf = sharedAs<MessageCardCell>();
    m_copyButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapCopy();
    });
    m_useButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapUse();
    });

    auto buttons = StackView::create({ m_copyButton, m_useButton });
    buttons->setAxis(LayoutAxis::Horizontal);
    buttons->setSpacing(kStyle.buttonSpacing);
    buttons->setDistribution(StackDistribution::FillEqually);
    buttons->setPinnedToFrame(false);

    content->addSubview(m_cardView);
    m_cardView->addSubview(m_messageLabel);
    m_cardView->addSubview(buttons);
    LayoutConstraint::activate({
        m_cardView->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.sideInset),
        m_cardView->trailingAnchor().equalTo(content->trailingAnchor(), -kStyle.sideInset),
        m_cardView->topAnchor().equalTo(content->topAnchor(), kStyle.cardTop),
        m_cardView->bottomAnchor().equalTo(content->bottomAnchor()),
        m_messageLabel->leadingAnchor().equalTo(m_cardView->leadingAnchor(), kStyle.contentInset),
        m_messageLabel->trailingAnchor().equalTo(m_cardView->trailingAnchor(), -kStyle.contentInset),
        m_messageLabel->topAnchor().equalTo(m_cardView->topAnchor(), kStyle.contentInset),
        buttons->leadingAnchor().equalTo(m_messageLabel->leadingAnchor()),
        buttons->trailingAnchor().equalTo(m_messageLabel->trailingAnchor()),
        buttons->topAnchor().equalTo(m_messageLabel->bottomAnchor(), kStyle.buttonsGap),
        buttons->bottomAnchor().equalTo(m_cardView->bottomAnchor(), -kStyle.contentInset),
    });
}

void MessageCardCell::configure(const QString& text, Handler onCopy, Handler onUse)
{
    TextAttributes attributes;
    attributes.font = Theme::font(kStyle.textSize);
    attributes.foregroundColor = Theme::inkSecondary();
    attributes.lineSpacing = kStyle.lineSpacing;
    m_messageLabel->setAttributedText(AttributedText(text, attributes));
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
    if (const Handler handler = useHandler)
        handler();
}

FocusRingShape MessageCardCell::focusRingShape() const
{
    if (!m_cardView)
        return TableViewCell::focusRingShape();
    return { m_cardView->convert(m_cardView->bounds(), this), m_cardView->layer()->cornerRadius() };
}

} // namespace velomi
