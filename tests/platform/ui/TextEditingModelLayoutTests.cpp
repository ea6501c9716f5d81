/*
 * Tests for the text layout built from a TextEditingModel and a TextEditingLayoutRequest. Each
 * test fills the model, sets the request's width, wrapping, direction or alignment, and calls
 * layout() again. It then checks the line metrics, caret rectangles, hit testing, vertical and
 * visual caret movement, selection rectangles and drawing. Any change to the request counts only
 * after the next lay() or layout() call, which is why the tests re-lay after every change.
 */
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"
#include "tests/support/QtPrinters.h"

#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// Fixture with one model, request and layout, reused across calls to lay() inside a test.
class TextLayoutTest : public testing::Test {
protected:
    // Width 0 and no wrapping are the defaults, so text laid out with lay(text) stays on one line
    // per paragraph.
    void lay(const QString& text, double width = 0, TextWrapping wrapping = TextWrapping::None)
    {
        model.setText(text);
        request.width = width;
        request.wrapping = wrapping;
        layout.layout(model, request);
    }

    TextEditingModel model;
    // The request starts with a 16 pt system font; tests change the other fields before calling
    // lay().
    TextEditingLayoutRequest request { Font::system(16) };
    TextEditingModelLayout layout;
};

} // namespace

TEST_F(TextLayoutTest, EmptyTextHasOneLineOfTheFontsHeightWithTheCaretAtItsStart)
{
    lay(QString());
    EXPECT_EQ(layout.lineCount(), 1);
    // Even with no characters, the used height is one full line, not zero.
    EXPECT_NEAR(layout.usedSize().height, request.font.lineHeight(), 0.01);
    const Rect caret = layout.caretRect(0);
    EXPECT_EQ(caret.x(), 0);
    EXPECT_NEAR(caret.height(), request.font.lineHeight(), 0.01);
}

TEST_F(TextLayoutTest, EveryLineIsOneLineHeightTallIncludingATrailingEmptyLine)
{
    const double line = request.font.lineHeight();
    const QString texts[]
        = { QStringLiteral("one"), QStringLiteral("one\n"), QStringLiteral("one\ntwo\nthree") };
    const int lines[] = { 1, 2, 3 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        lay(texts[i], 300, TextWrapping::WordWrap);
        EXPECT_EQ(layout.lineCount(), lines[i]);
        EXPECT_NEAR(layout.usedSize().height, lines[i] * line, 0.01);
    }
    // The caret after a trailing line feed sits on the new, empty line.
    lay(QStringLiteral("one\n"), 300, TextWrapping::WordWrap);
    // "one\n" has 4 units, so index 4 is after the line feed; its caret's y is one line height
    // down.
    EXPECT_NEAR(layout.caretRect(4).y(), line, 0.01);
}

TEST_F(TextLayoutTest, WrapsAtTheWidthAndMovesBetweenLinesKeepingTheColumn)
{
    lay(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"), 120, TextWrapping::WordWrap);
    // Roughly 45 characters at 120 wide are expected to need at least three lines.
    ASSERT_GE(layout.lineCount(), 3);
    EXPECT_LE(layout.usedSize().width, 120);

    const int start = 2;
    const double goal = layout.caretRect(start).x();
    const auto below = layout.indexBelow(start, goal);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(layout.lineIndexOf(*below), 1);
    // The tolerance of 12 allows for character edges that differ between the two lines in a
    // proportional font.
    EXPECT_NEAR(layout.caretRect(*below).x(), goal, 12);
    EXPECT_EQ(layout.indexAbove(*below, goal), start);
    // Index 2 is on the first line, so there is nothing above it.
    EXPECT_FALSE(layout.indexAbove(start, goal).has_value());

    // The end of a wrapped line stays on that line (before the space where it wrapped).
    const int secondLineStart = layout.lineStart(*below);
    const int firstLineEnd = layout.lineEnd(start);
    EXPECT_EQ(layout.lineIndexOf(firstLineEnd), 0);
    // The wrapping space belongs to neither line's caret range, so the first line ends one unit
    // before the second begins.
    EXPECT_EQ(firstLineEnd, secondLineStart - 1);
}

TEST_F(TextLayoutTest, HitTestingLandsOnTheNearestPositionAndBeforeALineBreak)
{
    lay(QStringLiteral("ab\ncd"), 300, TextWrapping::WordWrap);
    const double line = request.font.lineHeight();
    // A point above and left of the text clamps to index 0.
    EXPECT_EQ(layout.indexAt({ -5, -5 }), 0);
    // Far right on the first line gives 2, before the line feed, not 3 after it.
    EXPECT_EQ(layout.indexAt({ 250, line / 2 }), 2);
    // Far right on the second line gives 5, the end of "cd".
    EXPECT_EQ(layout.indexAt({ 250, line * 1.5 }), 5);
    // A point below the last line lands on that line; x 0 there is index 3, the start of "cd".
    EXPECT_EQ(layout.indexAt({ 0, line * 9 }), 3);
    const Rect bAfter = layout.caretRect(2);
    // One point left of the caret after "b" is still nearer to index 2 than to index 1.
    EXPECT_EQ(layout.indexAt({ bAfter.x() - 1, line / 2 }), 2);
}

TEST_F(TextLayoutTest, RightToLeftTextIsAlignedRightAndArrowsMoveVisually)
{
    // Hebrew "shalom" followed by nothing else: a right-to-left paragraph.
    lay(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), 200);
    EXPECT_TRUE(layout.isRightToLeft());
    // In a 200-wide box the caret before the first letter sits near the right edge.
    EXPECT_GT(layout.caretRect(0).x(), 150);
    EXPECT_LT(layout.caretRect(4).x(), layout.caretRect(0).x());
    // Left on screen is forward in the text.
    EXPECT_EQ(layout.indexLeftOf(0), 1);
    EXPECT_EQ(layout.indexRightOf(1), 0);

    request.direction = TextDirection::LeftToRight;
    lay(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), 200);
    EXPECT_FALSE(layout.isRightToLeft());
    // Forcing left-to-right puts the end of the same word near the left edge instead.
    EXPECT_LT(layout.caretRect(4).x(), 100);
}

TEST_F(TextLayoutTest, AlignmentPlacesShortTextInsideTheBox)
{
    request.alignment = TextAlignment::Center;
    lay(QStringLiteral("mid"), 200);
    const double width = layout.usedSize().width;
    // For a width w, centring gives a start at (200 - w) / 2, and right alignment at 200 - w.
    EXPECT_NEAR(layout.caretRect(0).x(), (200 - width) / 2, 1);
    request.alignment = TextAlignment::Right;
    lay(QStringLiteral("mid"), 200);
    EXPECT_NEAR(layout.caretRect(0).x(), 200 - width, 1);
}

TEST_F(TextLayoutTest, SelectionIsOneRectanglePerLine)
{
    lay(QStringLiteral("first\nsecond\nthird"), 300, TextWrapping::WordWrap);
    const auto rects = layout.selectionRects(2, 9);
    // Indices 2 to 9 run from inside "first" across the line feed into "second", which gives two
    // lines and so two rectangles.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_LT(rects[0].y(), rects[1].y());
    // An empty range yields no rectangles.
    EXPECT_TRUE(layout.selectionRects(3, 3).empty());
}

TEST_F(TextLayoutTest, MarkedTextIsLaidOutAtTheCaret)
{
    model.setText(QStringLiteral("ab"));
    model.setCursorPosition(1);
    QInputMethodEvent event(QStringLiteral("xyz"), {});
    model.applyInputMethodEvent(event);
    layout.layout(model, request);
    // The layout covers the display text: "ab" plus the three marked units is 5.
    EXPECT_EQ(layout.length(), 5);
}

TEST_F(TextLayoutTest, DrawsTextSelectionAndCaret)
{
    request.font = Font::system(20);
    lay(QStringLiteral("WWWW"), 200);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TextEditingPaint paint { Color::black(), Color(0, 0, 1, 1), Color(1, 0, 0, 1) };
        // The checks below read the last three arguments as a selection from 0 to 2 and a caret at
        // 4, drawn in the second and third colours of the paint.
        layout.draw(painter, { 0, 0 }, paint, 0, 2, 4);
    }
    const Rect caret = layout.caretRect(4);
    // The centre of the caret rectangle at the end of the text is expected to be pure red.
    EXPECT_EQ(QColor(image.pixel(int(caret.midX()), int(caret.midY()))), QColor(Qt::red));
    const auto selection = layout.selectionRects(0, 2);
    ASSERT_EQ(selection.size(), 1u);
    // Somewhere in the selection the background is the selection colour.
    bool blue = false;
    // Row 2 is scanned rather than a single pixel because glyphs may cover parts of the
    // selection's background.
    for (int x = int(selection[0].minX()); x < int(selection[0].maxX()); ++x)
        blue = blue || QColor(image.pixel(x, 2)) == QColor(Qt::blue);
    EXPECT_TRUE(blue);
}
