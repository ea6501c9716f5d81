/*
 * Checks a lone MessageCardCell outside any table. laidOutCell configures it with a text and no
 * actions, sizes it to the height fittingHeight reports for a 390-point width, and lays it out.
 * frameIn converts a subview's bounds into the cell's coordinates so positions can be compared.
 * The tests cover the card's margins and button placement, wrapping and growth for long text, the
 * cut of a huge text, styling taken from the kit theme, and actions given to configure no longer
 * firing after prepareForReuse.
 */
#include "kit/CardView.h"
#include "kit/GradientButton.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "library/MessageCardCell.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Label.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The width of the harness's default window.
constexpr double kWidth = 390;

std::shared_ptr<MessageCardCell> laidOutCell(const QString& text)
{
    auto cell = MessageCardCell::create(TableViewCellStyle::Default, MessageCardCell::kReuseIdentifier);
    // Empty copy and use actions; only the text matters for layout.
    cell->configure(text, {}, {});
    // Height first, then frame, then layoutIfNeeded: layout works from the frame, so the frame
    // must already have its fitted height.
    const double height = cell->fittingHeight(kWidth);
    cell->setFrame(Rect(0, 0, kWidth, height));
    cell->layoutIfNeeded();
    return cell;
}

Rect frameIn(const View& view, const View& ancestor)
{
    // Converts the view's own bounds into the ancestor's coordinate space.
    return view.convert(view.bounds(), &ancestor);
}

TEST(MessageCardCell, LaysTheCardOutInsideTheRow)
{
    const auto cell = laidOutCell(QStringLiteral("See you at five."));
    const Rect card = frameIn(*cell->cardView, *cell);
    const Rect label = frameIn(*cell->messageLabel, *cell);
    const Rect copy = frameIn(*cell->copyButton, *cell);
    const Rect use = frameIn(*cell->useButton, *cell);

    // The card is inset 22 on each side, so 390 − 44 = 346 wide; it starts 14 below the row's top
    // and reaches its bottom, so the gap between cards comes only from that top inset.
    EXPECT_DOUBLE_EQ(card.origin.x, 22);
    EXPECT_DOUBLE_EQ(card.size.width, kWidth - 44);
    EXPECT_DOUBLE_EQ(card.origin.y, 14);
    EXPECT_DOUBLE_EQ(card.maxY(), cell->bounds().height());
    // The label sits 18 in from the card's left, right and top edges.
    EXPECT_DOUBLE_EQ(label.origin.x, card.origin.x + 18);
    EXPECT_DOUBLE_EQ(label.maxX(), card.maxX() - 18);
    EXPECT_DOUBLE_EQ(label.origin.y, card.origin.y + 18);
    // Copy on the left, Use on the right, equal widths 10 points apart, under the text.
    EXPECT_DOUBLE_EQ(copy.origin.x, label.origin.x);
    EXPECT_DOUBLE_EQ(use.maxX(), label.maxX());
    EXPECT_NEAR(copy.size.width, use.size.width, 0.01);
    EXPECT_NEAR(use.origin.x - copy.maxX(), 10, 0.01);
    // Buttons start 16 below the label and end 18 above the card's bottom.
    EXPECT_NEAR(copy.origin.y, label.maxY() + 16, 0.01);
    EXPECT_NEAR(copy.maxY(), card.maxY() - 18, 0.01);
    // 14 + 18 + text + 16 + button + 18.
    EXPECT_NEAR(cell->bounds().height(), 14 + 18 + label.height() + 16 + copy.height() + 18, 0.01);
}

TEST(MessageCardCell, ALongTextWrapsAndTheCardGrows)
{
    const auto shortCell = laidOutCell(QStringLiteral("Short."));
    QString longText;
    // Twelve copies of a sentence give a text several lines long at this width.
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral("A sentence long enough to wrap over several lines. ");
    const auto longCell = laidOutCell(longText.trimmed());
    EXPECT_FALSE(longCell->messageLabel->isTruncated());
    // The long label must be more than four times as tall as a one-line label, and the cell over
    // 100 points taller.
    EXPECT_GT(longCell->messageLabel->bounds().height(), 4 * shortCell->messageLabel->bounds().height());
    EXPECT_GT(longCell->bounds().height(), shortCell->bounds().height() + 100);
}

// A stored list may hold a message of any length (100,000 messages once showed a black window for
// 40 s): the card shows its start.
TEST(MessageCardCell, AVeryLongMessageShowsItsStart)
{
    // 23 characters repeated 40,000 times is 920,000 characters.
    const QString huge = QStringLiteral("Call me back tomorrow. ").repeated(40000);
    const auto cell = laidOutCell(huge);
    const QString shown = cell->messageLabel->text();
    // 2,000 characters shown: the first 1,999 of the text plus a final U+2026 ellipsis.
    EXPECT_EQ(shown.size(), 2000);
    EXPECT_TRUE(huge.startsWith(shown.chopped(1)));
    EXPECT_EQ(shown.back(), QChar(0x2026));
}

TEST(MessageCardCell, ShowsTheTextInTheCardStyleWithTheKitButtons)
{
    const auto cell = laidOutCell(QStringLiteral("Hi"));
    const auto& runs = cell->messageLabel->attributedText().runs();
    // A single run: the whole text carries one set of attributes.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].attributes.foregroundColor, Theme::inkSecondary());
    EXPECT_EQ(runs[0].attributes.lineSpacing, 4);
    EXPECT_DOUBLE_EQ(runs[0].attributes.font->pointSize(), 15.5);
    // 0 lines, the setting the long-text test relies on to wrap without truncation.
    EXPECT_EQ(cell->messageLabel->numberOfLines(), 0);
    EXPECT_EQ(cell->copyButton->currentTitle(), QStringLiteral("Copy"));
    EXPECT_EQ(cell->useButton->currentTitle(), QStringLiteral("Use"));
    // Use has no shadow.
    EXPECT_DOUBLE_EQ(cell->useButton->layer()->shadowOpacity(), 0);
    EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_FALSE(cell->cardView->clipsToBounds());
}

TEST(MessageCardCell, ButtonsRunTheCurrentRowsActionsAndNothingAfterReuse)
{
    auto cell = MessageCardCell::create(TableViewCellStyle::Default, MessageCardCell::kReuseIdentifier);
    QStringList calls;
    cell->configure(
        QStringLiteral("one"), [&] { calls.append("copy one"); }, [&] { calls.append("use one"); });
    // sendActions fires the buttons' TouchUpInside actions as a tap would, adding "copy one" and
    // "use one".
    cell->copyButton->sendActions(ControlEvent::TouchUpInside);
    cell->useButton->sendActions(ControlEvent::TouchUpInside);

    // prepareForReuse drops the configured actions, so the two sends after it add nothing to
    // calls.
    cell->prepareForReuse();
    cell->copyButton->sendActions(ControlEvent::TouchUpInside);
    cell->useButton->sendActions(ControlEvent::TouchUpInside);
    // The label keeps its text until the next configuration.
    EXPECT_EQ(cell->messageLabel->text(), QStringLiteral("one"));

    cell->configure(
        QStringLiteral("two"), [&] { calls.append("copy two"); }, [&] { calls.append("use two"); });
    // Only Use is sent after the second configure, so "use two" is the only new entry.
    cell->useButton->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(calls, QStringList({ "copy one", "use one", "use two" }));
}

} // namespace
} // namespace velomi::test
