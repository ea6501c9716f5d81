/*
 * Checks the fixed table of template categories in display order, with names, symbols and chip
 * colours. It also checks the separate My Messages entry, including that its source name appears
 * nowhere in the table.
 */
#include "library/TemplateCategory.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// One expected category. The colours are red, green and blue on a 0–255 scale.
struct ExpectedRow {
    const char* sourceName;
    const char* symbol;
    int color[3];
    int tint[3];
};

TEST(TemplateCategoryTest, TableHoldsTheEightCategoriesInDisplayOrder)
{
    const ExpectedRow expected[] = {
        { "Marketplace", "cart", { 255, 240, 223 }, { 216, 109, 24 } },
        { "Running Late", "clock", { 255, 244, 216 }, { 183, 121, 0 } },
        { "Business", "briefcase", { 233, 237, 255 }, { 79, 99, 217 } },
        { "Delivery & Pickup", "shippingbox", { 224, 244, 241 }, { 14, 140, 122 } },
        { "Appointments", "calendar", { 229, 244, 234 }, { 23, 133, 79 } },
        { "Thank You", "heart", { 252, 228, 239 }, { 196, 58, 120 } },
        { "Follow-Up", "arrowshape.turn.up.left", { 240, 231, 255 }, { 123, 69, 196 } },
        { "Travel", "map", { 223, 245, 250 }, { 14, 140, 154 } },
    };
    const QList<TemplateCategory> categories = templateCategories();
    // The sizes are checked before the loop, so indexing into expected stays in range.
    ASSERT_EQ(categories.size(), std::size(expected));
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const TemplateCategory& category = categories[i];
        const ExpectedRow& row = expected[i];
        SCOPED_TRACE(row.sourceName);
        EXPECT_EQ(category.sourceName, QString::fromUtf8(row.sourceName));
        // No translation installed: the title is the English name.
        EXPECT_EQ(category.title, QString::fromUtf8(row.sourceName));
        // No category uses an emoji. Each one carries a symbol name instead, checked just below.
        EXPECT_EQ(category.emoji, QString());
        ASSERT_TRUE(category.symbol.has_value());
        EXPECT_EQ(*category.symbol, QString::fromUtf8(row.symbol));
        EXPECT_EQ(category.chipColor, Color::fromRgb255(row.color[0], row.color[1], row.color[2]));
        EXPECT_EQ(category.chipTint, Color::fromRgb255(row.tint[0], row.tint[1], row.tint[2]));
        // Every chip background is fully opaque.
        EXPECT_EQ(category.chipColor.alpha(), 1.0);
    }
}

TEST(TemplateCategoryTest, SavedMessagesEntryCarriesTheSentinel)
{
    const TemplateCategory entry = savedMessagesCategory();
    EXPECT_EQ(entry.title, QStringLiteral("My Messages"));
    EXPECT_EQ(entry.sourceName, QStringLiteral("My Velomis"));
    EXPECT_EQ(entry.emoji, QString());
    EXPECT_EQ(entry.symbol, std::optional<QString>(QStringLiteral("bookmark.fill")));
    EXPECT_EQ(entry.chipColor, Color::fromRgb255(228, 236, 251));
    EXPECT_EQ(entry.chipTint, Color::fromRgb255(20, 80, 181));
    // The entry's source name is distinct from every table category, so a lookup by source name
    // cannot confuse the two.
    for (const TemplateCategory& category : templateCategories())
        EXPECT_NE(category.sourceName, entry.sourceName);
}

} // namespace
} // namespace velomi
