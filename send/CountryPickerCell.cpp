/*
 * Builds one row of the calling-code picker and keeps its look in step with the table's state.
 * create makes the cell through the protected constructor, which makes the four public subviews,
 * then calls build once to style them, add them to the content view with a separator and pin them
 * with constraints. The picker fills the subviews per row. setHighlighted and setSelected let the
 * base class record the new state, then updateFill repaints the fill and ring from it, so the row
 * never shows the table's own selection style.
 */
#include "send/CountryPickerCell.h"

#include "kit/Theme.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

// Row measurements shared by build and updateFill; side is both the outer margin of the flag and
// checkmark and the separator's leading inset.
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
    double currentRowRing = 2;
};
const CountryRowStyle kStyle;

// The one fill used for a highlighted or a selected row.
constexpr Color kHighlight = Color::fromRgb255(244, 247, 253);

} // namespace

std::shared_ptr<CountryPickerCell> CountryPickerCell::create(
    TableViewCellStyle style, const QString& reuseIdentifier)
{
    // The constructor is protected, so std::make_shared cannot reach it; build runs only once
    // every member view exists.
    auto cell = std::shared_ptr<CountryPickerCell>(new CountryPickerCell(style, reuseIdentifier));
    cell->build();
    return cell;
}

CountryPickerCell::CountryPickerCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
    , flagLabel(Label::create())
    , nameLabel(Label::create())
    , callingCodeLabel(Label::create())
    , checkmarkView(ImageView::create())
{
}

void CountryPickerCell::build()
{
    // Clear backgrounds and no selection style leave updateFill as the only thing that paints the
    // row.
    setBackgroundColor(Color::clear());
    const auto& content = contentView();
    content->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    flagLabel->setFont(Font::system(kStyle.flagFontSize));
    // Required hugging and compression resistance keep the flag at its natural width, so the name
    // label is what gives way.
    flagLabel->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    flagLabel->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    nameLabel->setFont(Theme::font(kStyle.nameFontSize));
    nameLabel->setTextColor(Theme::ink());
    nameLabel->setNumberOfLines(1);

    callingCodeLabel->setFont(Theme::font(kStyle.codeFontSize, FontWeight::Bold));
    callingCodeLabel->setTextColor(Theme::textSecondary());
    callingCodeLabel->setTextAlignment(TextAlignment::Natural);
    // Held at full width for the same reason; the name label is the one capped by a
    // lessThanOrEqualTo constraint and kept to one line.
    callingCodeLabel->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    callingCodeLabel->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    checkmarkView->setImage(
        Image::systemNamed(QStringLiteral("checkmark"), { kStyle.checkmarkPointSize, FontWeight::Bold }));
    checkmarkView->setTintColor(Theme::accent());
    // Hidden until the picker shows it for a marked row.
    checkmarkView->setHidden(true);

    auto separator = View::create();
    separator->setBackgroundColor(Theme::hairline());

    for (const auto& view : std::initializer_list<std::shared_ptr<View>> {
             flagLabel, nameLabel, callingCodeLabel, checkmarkView, separator }) {
        view->setPinnedToFrame(false);
        content->addSubview(view);
    }
    // Left to right: 22 of margin, flag, 12, name, at least 12, code, 10, a 16-wide checkmark box,
    // 22 of margin. The box keeps its width while hidden, so every code ends 22 + 16 + 10 = 48
    // from the trailing edge and the codes line up. The separator is 1 high along the bottom, from
    // 22 in to the trailing edge.
    LayoutConstraint::activate({
        flagLabel->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.side),
        flagLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        nameLabel->leadingAnchor().equalTo(flagLabel->trailingAnchor(), kStyle.gap),
        nameLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        nameLabel->trailingAnchor().lessThanOrEqualTo(callingCodeLabel->leadingAnchor(), -kStyle.gap),
        callingCodeLabel->trailingAnchor().equalTo(checkmarkView->leadingAnchor(), -kStyle.codeToCheckmark),
        callingCodeLabel->centerYAnchor().equalTo(content->centerYAnchor()),
        checkmarkView->widthAnchor().equalToConstant(kStyle.checkmarkWidth),
        checkmarkView->trailingAnchor().equalTo(content->trailingAnchor(), -kStyle.side),
        checkmarkView->centerYAnchor().equalTo(content->centerYAnchor()),
        separator->heightAnchor().equalToConstant(kStyle.separatorHeight),
        separator->leadingAnchor().equalTo(content->leadingAnchor(), kStyle.side),
        separator->trailingAnchor().equalTo(content->trailingAnchor()),
        separator->bottomAnchor().equalTo(content->bottomAnchor()),
    });
}

void CountryPickerCell::setHighlighted(bool highlighted, Animated animated)
{
    // The base call comes first so isHighlighted already reports the new state when updateFill
    // reads it.
    TableViewCell::setHighlighted(highlighted, animated);
    updateFill();
}

void CountryPickerCell::setSelected(bool selected, Animated animated)
{
    TableViewCell::setSelected(selected, animated);
    // Same order as setHighlighted: isSelected must be current before updateFill.
    updateFill();
}

void CountryPickerCell::updateFill()
{
    // Not animated, whatever the table asks. The row the arrow keys moved to (the selected one)
    // also gets the accent ring, so it shows where Return will go.
    contentView()->setBackgroundColor(isHighlighted() || isSelected() ? kHighlight : Color::clear());
    // The ring colour is set every time; only the width decides whether it shows, 2 for the
    // selected row and 0 otherwise.
    contentView()->layer()->setBorderColor(Theme::accent());
    contentView()->layer()->setBorderWidth(isSelected() ? kStyle.currentRowRing : 0);
}

} // namespace velomi
