/*
 * Checks that paddedRect insets a bounds rectangle by leading and trailing padding, with the
 * leading side on the left in left-to-right layout and on the right in right-to-left layout. It
 * also checks that a field's textRect and editingRect both use that inset and follow a forced
 * right-to-left direction.
 */
#include "send/FormTextField.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(FormTextField, PaddingFollowsTheLayoutDirection)
{
    const Rect bounds(0, 5, 200, 56);
    const struct {
        double leading;
        double trailing;
        LayoutDirection direction;
        Rect expected;
    } cases[] = {
        { 18, 12, LayoutDirection::LeftToRight, Rect(18, 5, 170, 56) },
        { 18, 12, LayoutDirection::RightToLeft, Rect(12, 5, 170, 56) },
        { 0, 0, LayoutDirection::LeftToRight, bounds },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormTextField::paddedRect(bounds, c.leading, c.trailing, c.direction), c.expected);

    // Both text rectangles use it; a forced direction wins over the app's.
    auto field = FormTextField::create();
    field->setPaddingLeading(18);
    field->setPaddingTrailing(12);
    field->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    EXPECT_EQ(field->textRect(bounds), Rect(12, 5, 170, 56));
    EXPECT_EQ(field->editingRect(bounds), Rect(12, 5, 170, 56));
}

} // namespace
} // namespace velomi
