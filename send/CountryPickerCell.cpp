#include "send/CountryPickerCell.h"

#include "kit/Theme.h"
#include "platform/graphics/Image.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

struct CountryRowStyle {
    double flagFontSize = 20;
    double side = 22;
    double gap = 12;
    double nameFontSize = 15.5;
    double codeFontSize = 15;
    double codeToCheckmark = 10;
    double checkmarkPointSize = 13;
    double checkmarkWidth = 16;
    double separatorHeight = 1;
};
const CountryRowStyle kStyle;

constexpr Color kHighlight = Color::fromRgb255(244, 247, 253);

} // namespace

std::shared_ptr<CountryPickerCell> CountryPickerCell::create(
    TableViewCellStyle style, const QString& reuseIdentifier)
{
    auto cell = std::shared_ptr<CountryPickerCell>(new CountryPickerCell(style, reuseIdentifier));
    cell->build();
    return cell;
}

CountryPickerCell::CountryPickerCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
    , m_flagLabel(Label::create())
    , m_nameLabel(Label::create())
    , m_callingCodeLabel(Label::create())
    , m_checkmarkView(ImageView::create())
{
}

void CountryPickerCell::build()
{
    setBackgroundColor(Color::clear());
    const auto& content = contentView();
    content->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    m_flagLabel->setFont(Font::system(kStyle.flagFontSize));
    m_flagLabel->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    m_flagLabel->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    m_nameLabel->setFont(Theme::font(kStyle.nameFontSize));
    m_nameLabel->setTextColor(Theme::ink());
    m_nameLabel->setNumberOfLines(1);

    m_callingCodeLabel->setFont(Theme::font(kStyle.codeFontSize, FontWeight::Bold));
    m_callingCodeLabel->setTextColor(Theme::textSecondary());
    m_callingCodeLabel->setTextAlignment(TextAlignment::Natural);
    m_callingCodeLabel->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    m_callingCodeLabel->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    m_checkmarkView->setImage(
        Image::systemNamed(QStringLiteral("checkmark"), { kStyle.checkmarkPointSize, FontWeight::Bold }));
    m_checkmarkView->setTintColor(Theme::accent());
    m_checkmarkView->setHidden(true);

    auto separator = View::create();
    separator->setBackgroundColor(Theme::hairline());

    for (const auto& view : std::initializer_list<std::shared_ptr<View>> {
             m_flagLabel, m_nameLabel, m_callingCodeLabel, m_checkmarkView, separator }) {
        view->setPinnedToFrame(false);
        content->addSubview(view);
    }
    LayoutConstraint::activate({
        m_flagLabel->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.side),
        m_flagLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        m_nameLabel->leadingAnchor().equalTo(m_flagLabel->trailingAnchor(), kStyle.gap),
        m_nameLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        m_nameLabel->trailingAnchor().lessThanOrEqualTo(m_callingCodeLabel->leadingAnchor(), -kStyle.gap),
        m_callingCodeLabel->trailingAnchor().equalTo(
            m_checkmarkView->leadingAnchor(), -kStyle.codeToCheckmark),
        m_callingCodeLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        m_checkmarkView->widthAnchor().equalToConstant(kStyle.checkmarkWidth),
        m_checkmarkView->trailingAnchor().equalTo(content->trailingAnchor(), -kStyle.side),
        m_checkmarkView->centerYAnchor().equalTo(content->centerYAnchor()),
        separator->heightAnchor().equalToConstant(kStyle.separatorHeight),
        separator->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.side),
        separator->trailingAnchor().equalTo(content->trailingAnchor()),
        separator->bottomAnchor().equalTo(content->bottomAnchor()),
    });
}

void CountryPickerCell::setHighlighted(bool highlighted, Animated animated)
{
    TableViewCell::setHighlighted(highlighted, animated);
    // Not animated, whatever the table asks.
    contentView()->setBackgroundColor(highlighted ? kHighlight : Color::clear());
}

} // namespace velomi
