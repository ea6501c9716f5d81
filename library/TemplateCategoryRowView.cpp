#include "library/TemplateCategoryRowView.h"

#include "kit/IconChipView.h"
#include "kit/Theme.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

struct RowStyle {
    double chipSize = 44;
    double chipCornerRadius = 13;
    double sideInset = 18;
    // The chip's vertical insets make the row 15 + 44 + 15 = 74 points high.
    double verticalInset = 15;
    double titleGap = 15;
    double countGap = 10;
    double chevronGap = 8;
    double titleSize = 16.5;
    double countSize = 13;
    double chevronPointSize = 12;
    double separatorHeight = 1;
    double cornerRadius = 24;
    Color highlightColor = Color::fromRgb255(244, 247, 253);
};

const RowStyle kStyle;

RectCorners roundedCorners(bool isFirst, bool isLast)
{
    if (isFirst && isLast)
        return RectCorners::all();
    if (isFirst)
        return RectCorners::top();
    if (isLast)
        return RectCorners::bottom();
    return RectCorners::none();
}

} // namespace

std::shared_ptr<TemplateCategoryRowView> TemplateCategoryRowView::create(
    const TemplateCategory& category, bool isLast, bool isFirst)
{
    std::shared_ptr<TemplateCategoryRowView> row(new TemplateCategoryRowView());
    row->build(category, isLast, isFirst);
    return row;
}

TemplateCategoryRowView::TemplateCategoryRowView()
    : m_countLabel(Label::create())
    , m_titleLabel(Label::create())
    , m_chip(IconChipView::create(kStyle.chipSize, kStyle.chipCornerRadius))
{
}

void TemplateCategoryRowView::build(const TemplateCategory& category, bool isLast, bool isFirst)
{
    setPinnedToFrame(false);

    if (category.symbol)
        m_chip->configure(*category.symbol, category.chipTint, category.chipColor);
    else
        m_chip->configure(category.emoji, category.chipColor);
    m_chip->setUserInteractionEnabled(false);

    m_titleLabel->setText(category.title);
    m_titleLabel->setFont(
        FontMetrics(TextStyle::Body).scaledFont(Theme::font(kStyle.titleSize, FontWeight::Semibold)));
    m_titleLabel->setTextColor(Theme::ink());
    m_titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Body);
    m_titleLabel->setUserInteractionEnabled(false);
    m_titleLabel->setPinnedToFrame(false);

    m_countLabel->setFont(Theme::font(kStyle.countSize, FontWeight::Medium));
    m_countLabel->setTextColor(Theme::textTertiary());
    m_countLabel->setUserInteractionEnabled(false);
    m_countLabel->setPinnedToFrame(false);

    auto chevron = ImageView::create(Image::systemNamed(QStringLiteral("chevron.forward"),
        SymbolConfiguration { kStyle.chevronPointSize, FontWeight::Semibold }));
    chevron->setTintColor(Theme::textTertiary());
    chevron->setUserInteractionEnabled(false);
    chevron->setPinnedToFrame(false);

    addSubview(m_chip);
    addSubview(m_titleLabel);
    addSubview(m_countLabel);
    addSubview(chevron);
    LayoutConstraint::activate({
        m_chip->leadingAnchor().equalTo(leadingAnchor(), kStyle.sideInset),
        m_chip->topAnchor().equalTo(topAnchor(), kStyle.verticalInset),
        m_chip->bottomAnchor().equalTo(bottomAnchor(), -kStyle.verticalInset),
        m_titleLabel->leadingAnchor().equalTo(m_chip->trailingAnchor(), kStyle.titleGap),
        m_titleLabel->centerYAnchor().equalTo(centerYAnchor()),
        m_titleLabel->trailingAnchor().lessThanOrEqualTo(m_countLabel->leadingAnchor(), -kStyle.countGap),
        m_countLabel->trailingAnchor().equalTo(chevron->leadingAnchor(), -kStyle.chevronGap),
        m_countLabel->centerYAnchor().equalTo(centerYAnchor()),
        chevron->trailingAnchor().equalTo(trailingAnchor(), -kStyle.sideInset),
        chevron->centerYAnchor().equalTo(centerYAnchor()),
    });

    if (!isLast) {
        m_separator = View::create();
        m_separator->setBackgroundColor(Theme::hairline());
        m_separator->setUserInteractionEnabled(false);
        m_separator->setPinnedToFrame(false);
        addSubview(m_separator);
        LayoutConstraint::activate({
            m_separator->leadingAnchor().equalTo(leadingAnchor()),
            m_separator->trailingAnchor().equalTo(trailingAnchor()),
            m_separator->bottomAnchor().equalTo(bottomAnchor()),
            m_separator->heightAnchor().equalToConstant(kStyle.separatorHeight),
        });
    }

    layer()->setCornerRadius(kStyle.cornerRadius);
    layer()->setMaskedCorners(roundedCorners(isFirst, isLast));
    setClipsToBounds(true);
}

void TemplateCategoryRowView::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    View::performWithoutAnimation(
        [&] { setBackgroundColor(highlighted ? kStyle.highlightColor : Color::clear()); });
}

} // namespace velomi
