/*
 * Drives a text-editing model with a script decoded from the fuzz input. After each step it checks
 * that the anchor, the cursor and the composition cursor lie on whole-character boundaries, and
 * that the display text is the text with the marked text inserted at the cursor. Reader turns
 * bytes into operations, numbers and strings. inputMethod builds input-method events from them.
 * moveByLayout lays out the display text and moves the cursor to a visual target.
 * LLVMFuzzerInitialize creates one QGuiApplication that lives for the whole process, for the
 * layout steps.
 */
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/WholeCharacters.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <iterator>
#include <limits>

using namespace velomi;

namespace {

// Reads the input front to back; past its end every read gives zeros.
class Reader {
public:
    Reader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_at >= m_size; }
    // Past the end this returns 0 without advancing, so a short input still fills every field of
    // the remaining step with zeros.
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Mostly small numbers around the text, now and then the ends of the integers.
    int number()
    {
        // Selectors 0, 1 and 2 each take one in eight; the other five give a small number, e.g.
        // bytes 0x03 then 0x50 give 80 - 64 = 16.
        switch (byte() % 8) {
        case 0:
            return std::numeric_limits<int>::max() - byte();
        case 1:
            return std::numeric_limits<int>::min() + byte();
        case 2: {
            int value = 0;
            for (int i = 0; i < 4; ++i)
                value = int(unsigned(value) << 8 | byte());
            return value;
        }
        default:
            return int(byte()) - 64;
        }
    }
    // Up to 15 UTF-16 units from a small alphabet of hard cases, or raw units.
    QString text()
    {
        static const QString pieces[] = { QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\n"),
            QStringLiteral("\r\n"), QStringLiteral("\u0301"), QStringLiteral("\U0001F600"),
            QStringLiteral("\U0001F1E6"), QStringLiteral("\u200D"), QStringLiteral("\U0001F469"),
            QStringLiteral("\u05D0"), QStringLiteral("\u0627"), QStringLiteral("\uFE0F"), QStringLiteral("."),
            QStringLiteral("\u4F60") };
        // The count is of pieces, 0 to 15; a piece such as CRLF or an emoji adds two UTF-16 units.
        const int length = byte() % 16;
        QString out;
        for (int i = 0; i < length; ++i) {
            const uint8_t b = byte();
            // A byte with its high bit set becomes the high half of a raw unit, with the next byte
            // as the low half, so lone surrogates occur; e.g. 0xD8 then 0x3D give U+D83D.
            if (b & 0x80)
                out += QChar(char16_t(b << 8 | byte()));
            else
                out += pieces[b % std::size(pieces)];
        }
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool isBoundary(const QString& text, int position)
{
    // A position counts only if it is in range and snapping it to a whole-character boundary
    // leaves it unchanged.
    return position >= 0 && position <= text.size() && wholeCharacterBoundary(text, position) == position;
}

void checkModel(const TextEditingModel& model)
{
    VELOMI_FUZZ_CHECK(isBoundary(model.text(), model.anchor()));
    VELOMI_FUZZ_CHECK(isBoundary(model.text(), model.cursorPosition()));
    VELOMI_FUZZ_CHECK(isBoundary(model.markedText(), model.markedCursor()));
    QString shown = model.text();
    // The marked (composing) text is shown at the cursor, so the display text must be the
    // committed text with it spliced in there.
    shown.insert(model.cursorPosition(), model.markedText());
    VELOMI_FUZZ_CHECK(model.displayText() == shown);
}

void inputMethod(TextEditingModel& model, Reader& in)
{
    QList<QInputMethodEvent::Attribute> attributes;
    // Bit 0 adds a cursor attribute and bit 1 a selection attribute, each with arbitrary start and
    // length.
    const uint8_t which = in.byte();
    if (which & 1)
        attributes.append({ QInputMethodEvent::Cursor, in.number(), in.number(), {} });
    if (which & 2)
        attributes.append({ QInputMethodEvent::Selection, in.number(), in.number(), {} });
    QInputMethodEvent event(in.text(), attributes);
    const QString commit = in.text();
    // Read into a local first, so the two number reads happen in a fixed order; as two arguments
    // of one call, their order would be unspecified.
    const int from = in.number();
    event.setCommitString(commit, from, in.number());
    model.applyInputMethodEvent(event);
}

// Visual moves and hit tests on the laid-out display text, carried back to the model.
void moveByLayout(TextEditingModel& model, TextEditingModelLayout& layout, Reader& in)
{
    TextEditingLayoutRequest request;
    // Widths run from 0 to 510 in steps of two, zero width included.
    request.width = in.byte() * 2;
    request.wrapping = in.byte() & 1 ? TextWrapping::WordWrap : TextWrapping::None;
    layout.layout(model, request);
    const int length = layout.length();
    // Layout indices are display-text indices, so the layout must span the marked text as well.
    VELOMI_FUZZ_CHECK(length == model.displayText().size());
    // Layout queries take display indices, so the model cursor is mapped first; modelPosition maps
    // the chosen target back at the end.
    const int index = model.displayIndex(model.cursorPosition());
    const int targets[] = { layout.indexLeftOf(index), layout.indexRightOf(index),
        layout.indexAt({ double(in.number()), double(in.number()) }), layout.lineStart(index),
        layout.lineEnd(index), layout.indexAbove(index, in.byte()).value_or(index),
        layout.indexBelow(index, in.byte()).value_or(index) };
    // Every target must lie within 0..length inclusive; above and below fall back to the current
    // index when they give nothing.
    for (int target : targets)
        VELOMI_FUZZ_CHECK(target >= 0 && target <= length);
    (void)layout.caretRect(index);
    (void)layout.selectionRects(in.number(), in.number());
    model.setCursorPosition(model.modelPosition(targets[in.byte() % std::size(targets)]),
        in.byte() & 1 ? SelectionChange::Extend : SelectionChange::Move);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "velomi-fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    return 0;
}

// The input is a script of editing steps: keys, input-method events and layout moves, on a
// single- or multi-line model. After every step the caret, the anchor and the caret inside the
// composition sit between whole characters, and an edit never grows the text past its limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    // The low bit of the first byte picks single- or multi-line mode.
    TextEditingModel model(in.byte() & 1 ? TextLineMode::SingleLine : TextLineMode::MultiLine);
    TextEditingModelLayout layout;
    // At most 64 steps, and the loop stops once the input is used up instead of running on zeros.
    for (int step = 0; step < 64 && !in.atEnd(); ++step) {
        const qsizetype before = model.text().size();
        // Eighteen operations; 7 and 8 both lead to input-method events, which gives those events
        // double weight.
        const uint8_t op = in.byte() % 18;
        switch (op) {
        case 0:
            model.insert(in.text());
            break;
        case 1:
            model.deleteBackward();
            break;
        case 2:
            model.deleteForward();
            break;
        case 3:
            model.deleteWordBackward();
            break;
        case 4:
            model.deleteWordForward();
            break;
        case 5:
            model.setCursorPosition(
                in.number(), in.byte() & 1 ? SelectionChange::Extend : SelectionChange::Move);
            break;
        case 6:
            model.setSelection(in.number(), in.number());
            break;
        case 7:
        case 8:
            inputMethod(model, in);
            break;
        case 9:
            model.undo();
            break;
        case 10:
            model.redo();
            break;
        case 11:
            model.selectAll();
            break;
        case 12:
            model.selectWordAt(in.number());
            break;
        case 13:
            model.replace(in.number(), in.number(), in.text());
            break;
        case 14:
            // Repeats the text 1 to 4 times, so that long texts meet the length limit.
            model.setText(in.text().repeated(1 + in.byte() % 4));
            break;
        case 15:
            model.discardMarkedText();
            break;
        case 16:
            moveByLayout(model, layout, in);
            break;
        case 17:
            // A limit of 0 to 31 units, small enough that inserts and repeated texts often exceed
            // it.
            model.setMaximumLength(in.byte() % 32);
            break;
        }
        checkModel(model);
        // Only steps that grew the text are checked; undo and redo are exempt, so text they bring
        // back is not held to a limit set afterwards.
        if (op != 9 && op != 10 && model.text().size() > before)
            VELOMI_FUZZ_CHECK(model.text().size() <= model.maximumLength());
    }
    return 0;
}
