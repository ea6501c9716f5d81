/*
 * Builds one category row as a control: create constructs it, then build adds the chip, title,
 * count and chevron and ties them together with layout constraints. The row's height comes from
 * the chip's size plus its vertical insets. The count's text is left for the owner to set through
 * countLabel. setHighlighted swaps the background colour without animation while the row is
 * pressed.
 */
#include "library/TemplateCategoryRowView.h"

#include "kit/IconChipView.h"
#include "kit/Theme.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

// Sizes are in points; the title's size is scaled with the Body text style, while the count's
// stays fixed.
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

// Picks the corners that take the 24-point radius: a lone row (isFirst and isLast both true)
// rounds all four, and a middle row rounds none, so stacked rows read as one card.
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
    // The constructor is protected, so make_shared cannot reach it; build runs only once the
    // shared_ptr owns the row.
    std::shared_ptr<TemplateCategoryRowView> row(new TemplateCategoryRowView());
    row->build(category, isLast, isFirst);
    return row;
}

TemplateCategoryRowView::TemplateCategoryRowView()
    : countLabel(Label::create())
    , titleLabel(Label::create())
    , m_chip(IconChipView::create(kStyle.chipSize, kStyle.chipCornerRadius))
{
}

void TemplateCategoryRowView::build(const TemplateCategory& category, bool isLast, bool isFirst)
{
    setPinnedToFrame(false);

    // A symbol chip gets both a tint and a background; without a symbol, the emoji is shown on the
    // background alone.
    if (category.symbol)
        m_chip->configure(*category.symbol, category.chipTint, category.chipColor);
    else
        m_chip->configure(category.emoji, category.chipColor);
    // Touches on the chip, the labels and the chevron are disabled so they reach the row, which is
    // the control.
    m_chip->setUserInteractionEnabled(false);

    titleLabel->setText(category.title);
    titleLabel->setFont(
        FontMetrics(TextStyle::Body).scaledFont(Theme::font(kStyle.titleSize, FontWeight::Semibold)));
    titleLabel->setTextColor(Theme::ink());
    titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Body);
    titleLabel->setUserInteractionEnabled(false);
    titleLabel->setPinnedToFrame(false);

    countLabel->setFont(Theme::font(kStyle.countSize, FontWeight::Medium));
    countLabel->setTextColor(Theme::textTertiary());
    countLabel->setUserInteractionEnabled(false);
    countLabel->setPinnedToFrame(false);

    auto chevron = ImageView::create(Image::systemNamed(QStringLiteral("chevron.forward"),
        SymbolConfiguration { kStyle.chevronPointSize, FontWeight::Semibold }));
    chevron->setTintColor(Theme::textTertiary());
    chevron->setUserInteractionEnabled(false);
    chevron->setPinnedToFrame(false);

    addSubview(m_chip);
    addSubview(titleLabel);
    addSubview(countLabel);
    addSubview(chevron);
    // Only the chip is pinned vertically, so 44 points plus two 15-point insets fix the row at 74,
    // and the labels and chevron are centred on it. The title may end no closer than 10 points
    // before the count, so a long title stops short of it.
    LayoutConstraint::activate({
        m_chip->leadingAnchor().equalTo(leadingAnchor(), kStyle.sideInset),
        m_chip->topAnchor().equalTo(topAnchor(), kStyle.verticalInset),
        m_chip->bottomAnchor().equalTo(bottomAnchor(), -kStyle.verticalInset),
        titleLabel->leadingAnchor().equalTo(m_chip->trailingAnchor(), kStyle.titleGap),
        titleLabel->centerYAnchor().equalTo(centerYAnchor()),
        titleLabel->trailingAnchor().lessThanOrEqualTo(countLabel->leadingAnchor(), -kStyle.countGap),
        countLabel->trailingAnchor().equalTo(chevron->leadingAnchor(), -kStyle.chevronGap),
        countLabel->centerYAnchor().equalTo(centerYAnchor()),
        chevron->trailingAnchor().equalTo(trailingAnchor(), -kStyle.sideInset),
        chevron->centerYAnchor().equalTo(centerYAnchor()),
    });

    // The last row gets no separator, which leaves the separator member null.
    if (!isLast) {
        separator = View::create();
        separator->setBackgroundColor(Theme::hairline());
        separator->setUserInteractionEnabled(false);
        separator->setPinnedToFrame(false);
        addSubview(separator);
        LayoutConstraint::activate({
            separator->leadingAnchor().equalTo(leadingAnchor()),
            separator->trailingAnchor().equalTo(trailingAnchor()),
            separator->bottomAnchor().equalTo(bottomAnchor()),
            separator->heightAnchor().equalToConstant(kStyle.separatorHeight),
        });
    }

    // Clipping keeps the highlight background and the separator inside the rounded corners.
    layer()->setCornerRadius(kStyle.cornerRadius);
    layer()->setMaskedCorners(roundedCorners(isFirst, isLast));
    setClipsToBounds(true);
}

void TemplateCategoryRowView::setHighlighted(bool highlighted)
{
    // The base class records the state first; the colour change skips animation so the tint shows
    // at once on press.
    Control::setHighlighted(highlighted);
    View::performWithoutAnimation(
        [&] { setBackgroundColor(highlighted ? kStyle.highlightColor : Color::clear()); });
}

} // namespace velomi
