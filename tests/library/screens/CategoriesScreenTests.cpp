/*
 * Tests the categories screen built by the library harness. It covers the row titles and template
 * counts taken from the harness's resources, and the My Messages row, which counts saved messages.
 * It also checks the row shapes and the pressed tint, that tapping a row opens that category's
 * list, and that the saved count updates after edits made in the list while template counts are
 * read only once.
 */
#include "LibraryHarness.h"
#include "kit/IconChipView.h"
#include "library/TemplateCategoryRowView.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Collects each category row's count label, in display order.
QStringList countsShown(const MessageCategoryTableViewController& screen)
{
    QStringList counts;
    for (const auto& row : screen.rowViews())
        counts.append(row->countLabel->text());
    return counts;
}

TEST(CategoriesScreen, ShowsEveryCategoryWithItsTemplateCountAndTheSavedCount)
{
    // The harness starts with two saved messages, which the My Messages row must show as "2".
    LibraryHarness harness({ QStringLiteral("One"), QStringLiteral("Two") });
    const auto& screen = *harness.categories;
    ASSERT_TRUE(harness.driver->exists(QStringLiteral("categories.table")));

    QStringList titles;
    for (const auto& row : screen.rowViews())
        titles.append(row->titleLabel->text());
    EXPECT_EQ(titles,
        QStringList({ "Marketplace", "Running Late", "Business", "Delivery & Pickup", "Appointments",
            "Thank You", "Follow-Up", "Travel" }));
    // Repeated keys count twice; an empty array, unparsable JSON, an array with a number, a
    // top-level array and a missing resource all count 0; other members are ignored.
    EXPECT_EQ(countsShown(screen), QStringList({ "3", "0", "0", "2", "0", "0", "0", "1" }));
    ASSERT_TRUE(screen.myMessagesRow());
    EXPECT_EQ(screen.myMessagesRow()->titleLabel->text(), QStringLiteral("My Messages"));
    EXPECT_EQ(screen.myMessagesRow()->countLabel->text(), QStringLiteral("2"));
    // These find the section headers and the screen's subtitle by their visible text.
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("MY MESSAGES")));
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("VELOMI TEXTS")));
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("Reusable messages for everyday situations.")));
}

TEST(CategoriesScreen, NoSavedMessagesCountsZero)
{
    LibraryHarness harness;
    EXPECT_EQ(harness.categories->myMessagesRow()->countLabel->text(), QStringLiteral("0"));
}

TEST(CategoriesScreen, RowsAreRoundedAtTheEndsOfTheirCardAndSeparatedBetween)
{
    LibraryHarness harness;
    const auto& rows = harness.categories->rowViews();
    ASSERT_EQ(rows.size(), 8u);
    // The first row rounds its top corners, the last row its bottom corners, and the rows between
    // round none. Every row except the last has a separator. Each row's tag equals its index, and
    // each is 74 points high.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const RectCorners expected = i == 0 ? RectCorners::top()
            : i == 7                        ? RectCorners::bottom()
                                            : RectCorners::none();
        EXPECT_EQ(rows[i]->layer()->maskedCorners(), expected);
        EXPECT_EQ(rows[i]->separator != nullptr, i != 7);
        EXPECT_EQ(rows[i]->tag(), int(i));
        EXPECT_DOUBLE_EQ(rows[i]->frame().height(), 74);
        EXPECT_TRUE(rows[i]->clipsToBounds());
    }
    const auto saved = harness.categories->myMessagesRow();
    // My Messages sits alone in its card, so all four corners are rounded and it has no separator.
    EXPECT_EQ(saved->layer()->maskedCorners(), RectCorners::all());
    EXPECT_EQ(saved->separator, nullptr);
    // The rows fill the card's width, 22 points in from the screen's edges.
    const Rect first = rows[0]->convert(rows[0]->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(first.origin.x, 22);
    // On a 390-point-wide screen with 22 points of margin on each side, a row is 390 − 44 = 346
    // points wide.
    EXPECT_DOUBLE_EQ(first.size.width, 390 - 44);
}

TEST(CategoriesScreen, APressedRowIsTintedUntilReleased)
{
    LibraryHarness harness;
    // Index 2 is the Business row. A pressed row takes the tint, and releasing it returns the
    // background to clear.
    const auto row = harness.categories->rowViews().at(2);
    row->setHighlighted(true);
    EXPECT_EQ(row->backgroundColor(), Color::fromRgb255(244, 247, 253));
    row->setHighlighted(false);
    EXPECT_EQ(row->backgroundColor(), Color::clear());
}

TEST(CategoriesScreen, ARowOpensTheListOfItsCategory)
{
    LibraryHarness harness;
    // The list receives the category's source name, shows it as the title, and holds the keys read
    // from the harness's resource for that category. The navigation bar is hidden on that screen.
    const auto list = harness.open(QStringLiteral("Delivery & Pickup"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->receivedString, QStringLiteral("Delivery & Pickup"));
    EXPECT_EQ(list->displayTitle, QStringLiteral("Delivery & Pickup"));
    EXPECT_EQ(list->messagesList, QStringList({ "pickup_one", "pickup_two" }));
    EXPECT_TRUE(harness.libraryNavigation()->isNavigationBarHidden());
}

TEST(CategoriesScreen, ACategoryWithoutResourceOpensAnEmptyList)
{
    LibraryHarness harness;
    // Follow-Up has no resource file, so its list is empty and shows the empty-state text.
    const auto list = harness.open(QStringLiteral("Follow-Up"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->messagesList.isEmpty());
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("No messages in this category yet.")));
}

TEST(CategoriesScreen, TheSavedCountFollowsChangesMadeInTheListButTemplateCountsAreReadOnce)
{
    LibraryHarness harness({ QStringLiteral("Existing") });
    const QStringList before = countsShown(*harness.categories);
    // The template resources are removed after the screen is built. Unchanged template counts
    // afterwards show they were read only once.
    harness.removeTemplateResources();

    const auto list = harness.open(QStringLiteral("My Messages"));
    ASSERT_TRUE(list);
    // The My Messages row opens the list with the sentinel string in place of a category name.
    EXPECT_EQ(list->receivedString, QString::fromUtf8(kSavedMessagesSentinel));
    // Each pass adds one message: tap add, let the sheet appear, type the text, tap save, and let
    // the change settle.
    for (const char* text : { "First", "Second", "Third" }) {
        ASSERT_TRUE(harness.driver->tap(QStringLiteral("messages.addButton")));
        harness.driver->advance(1);
        harness.driver->typeText(QString::fromUtf8(text));
        ASSERT_TRUE(harness.driver->tap(QStringLiteral("messages.saveButton")));
        harness.driver->advance(1);
    }
    // One existing message plus three new ones makes four.
    ASSERT_EQ(list->messagesList.size(), 4);

    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Back")));
    harness.driver->advance(1);
    EXPECT_EQ(harness.libraryNavigation()->topViewController(), harness.categories);
    // Back on the categories screen, the saved count shows the change made in the list, while the
    // template counts are the same as before.
    EXPECT_EQ(harness.categories->myMessagesRow()->countLabel->text(), QStringLiteral("4"));
    EXPECT_EQ(countsShown(*harness.categories), before);
}

} // namespace
} // namespace velomi::test
