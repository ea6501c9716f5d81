// A long text is laid out in pieces, and again only from the edited line on: the lines, the
// caret and the size must be those of the whole text laid out at once.
#include "platform/ui/TextEditingModelLayout.h"
#include "tests/support/QtPrinters.h"

#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

QString longText(int length)
{
    const QString words = QStringLiteral(
        "Running ten minutes late, see you at the corner cafe soon. Thanks for waiting!\nSee you ");
    QString text;
    while (text.size() < length)
        text += words;
    return text.left(length);
}

TextEditingLayoutRequest wrapped()
{
    TextEditingLayoutRequest request { Font::system(16) };
    request.width = 280;
    request.wrapping = TextWrapping::WordWrap;
    return request;
}

// Where each line starts, laid out as one QTextLayout the way the layout lays out a piece.
std::vector<int> wholeTextLineStarts(QString text, const TextEditingLayoutRequest& request)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, request.font.toQFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(request.width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

std::vector<int> lineStarts(const TextEditingModelLayout& layout)
{
    std::vector<int> starts;
    for (int index = 0; index <= layout.length(); ++index) {
        const int start = layout.lineStart(index);
        if (starts.empty() || starts.back() != start)
            starts.push_back(start);
    }
    return starts;
}

void expectSameLayout(const TextEditingModelLayout& kept, const QString& text)
{
    TextEditingModelLayout fresh;
    fresh.layout(text, wrapped());
    const std::vector<int> whole = wholeTextLineStarts(text, wrapped());
    EXPECT_EQ(lineStarts(kept), whole);
    EXPECT_EQ(kept.lineCount(), int(whole.size())); // no empty line left at a seam
    EXPECT_EQ(kept.lineCount(), fresh.lineCount());
    EXPECT_EQ(kept.usedSize(), fresh.usedSize());
    for (int index : { 0, 1, int(text.size()) / 2, int(text.size()) - 1, int(text.size()) }) {
        EXPECT_EQ(kept.caretRect(index), fresh.caretRect(index)) << index;
        EXPECT_EQ(
            kept.indexAt(fresh.caretRect(index).center()), fresh.indexAt(fresh.caretRect(index).center()));
    }
}

TEST(LongTextLayout, EditsAnywhereGiveTheLayoutOfTheWholeText)
{
    QString text = longText(5000);
    TextEditingModelLayout layout;
    layout.layout(text, wrapped());
    expectSameLayout(layout, text);

    const struct {
        const char* edit;
        std::function<void(QString&)> apply;
    } edits[] = {
        { "typed at the end", [](QString& t) { t += QStringLiteral("x"); } },
        { "a word at the end", [](QString& t) { t += QStringLiteral(" supercalifragilistic"); } },
        { "deleted at the end", [](QString& t) { t.chop(3); } },
        { "typed in the middle", [](QString& t) { t.insert(2500, QStringLiteral("wide words here ")); } },
        { "deleted at the start", [](QString& t) { t.remove(0, 40); } },
        { "a line break", [](QString& t) { t.insert(3000, QLatin1Char('\n')); } },
        { "cut short", [](QString& t) { t.truncate(900); } },
        { "emptied", [](QString& t) { t.clear(); } },
        { "one letter", [](QString& t) { t = QStringLiteral("a"); } },
        { "grown long", [](QString& t) { t += longText(4000); } },
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        edit.apply(text);
        layout.layout(text, wrapped());
        expectSameLayout(layout, text);
    }
}

TEST(LongTextLayout, CaretMovesAcrossThePiecesOfALongText)
{
    const QString text = longText(3000);
    TextEditingModelLayout layout;
    layout.layout(text, wrapped());
    for (int index = 1; index < text.size(); ++index) {
        ASSERT_EQ(layout.indexRightOf(index - 1), index);
        ASSERT_EQ(layout.indexLeftOf(index), index - 1);
    }
    // Down through every line and back up ends where it started.
    int index = 5;
    int lines = 0;
    while (const auto below = layout.indexBelow(index, layout.caretRect(5).x())) {
        ASSERT_EQ(layout.lineIndexOf(*below), layout.lineIndexOf(index) + 1) << index;
        index = *below;
        ++lines;
    }
    EXPECT_EQ(lines, layout.lineCount() - 1);
    while (const auto above = layout.indexAbove(index, layout.caretRect(5).x())) {
        ASSERT_EQ(layout.lineIndexOf(*above), layout.lineIndexOf(index) - 1) << index;
        index = *above;
    }
    EXPECT_EQ(index, 5);
    const auto rects = layout.selectionRects(0, int(text.size()));
    EXPECT_EQ(int(rects.size()), layout.lineCount());
}

} // namespace
