/*
 * Keeps the state of an editable text: the text, a selection as anchor and position in UTF-16
 * indexes snapped to whole characters, input-method marked text shown at the caret but kept out of
 * m_text, and undo and redo stacks of Edit records. insert, the deletions, replace and committed
 * input all go through applyEdit(), which snaps the range, caps insertions at m_maximumLength and
 * merges successive typing or deleting into one undo step while m_coalesce holds. Moving the caret
 * or selection clears m_coalesce, so the next edit starts a new undo step. displayIndex() and
 * modelPosition() convert between model indexes and the displayed text with the marked text
 * inside.
 */
#include "platform/ui/TextEditingModel.h"

#include "platform/foundation/WholeCharacters.h"

#include <QInputMethodEvent>
#include <QTextBoundaryFinder>

namespace velomi {

namespace {

constexpr QChar kLineFeed = QLatin1Char('\n');
// Enough of what follows a cut to see the whole character there.
constexpr qsizetype kLookAhead = 64;

bool isWordStart(const QTextBoundaryFinder& finder)
{
    return finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
}

bool isWordEnd(const QTextBoundaryFinder& finder)
{
    return finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem);
}

} // namespace

TextEditingModel::TextEditingModel(TextLineMode mode)
    : m_lineMode(mode)
{
}

QString TextEditingModel::normalized(const QString& text) const
{
    // What lies far beyond the limit is never kept; a line break pair counts one, hence twice.
    QString out = text.left(2 * qsizetype(m_maximumLength) + kLookAhead);
    out.replace(QStringLiteral("\r\n"), QString(kLineFeed));
    // Carriage returns and Unicode line and paragraph separators all become line feeds;
    // single-line mode then turns them into spaces, so "a\r\nb" becomes "a b".
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = kLineFeed;
        if (m_lineMode == TextLineMode::SingleLine && c == kLineFeed)
            c = QLatin1Char(' ');
    }
    return out;
}

void TextEditingModel::setText(const QString& text)
{
    // Replacing the text wholesale also drops marked text and all undo history; the caret goes to
    // the end.
    m_text = leftWholeCharacters(normalized(text), m_maximumLength);
    m_anchor = m_position = int(m_text.size());
    m_marked.clear();
    m_markedCursor = 0;
    m_undo.clear();
    m_redo.clear();
    m_coalesce = false;
}

QString TextEditingModel::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

int TextEditingModel::clamp(qint64 position) const
{
    return int(std::clamp<qint64>(position, 0, m_text.size()));
}

int TextEditingModel::snap(qint64 position) const
{
    return int(wholeCharacterBoundary(m_text, clamp(position)));
}

int TextEditingModel::snapForward(qint64 position) const
{
    const int before = snap(position);
    // When snap moved an index back out of a character, this moves it on past that character:
    // inside a pair at 4 to 6, index 5 gives 6.
    return before == clamp(position) ? before : nextGraphemeBoundary(before);
}

QString TextEditingModel::fitting(const QString& inserted, int start, int end) const
{
    // Room left once the replaced range is gone: limit 10, text 8, replacing 3 leaves room for 5;
    // an overfull text leaves none.
    const qint64 room = qint64(m_maximumLength) - (m_text.size() - (end - start));
    return leftWholeCharacters(inserted, std::max<qint64>(0, room));
}

void TextEditingModel::setCursorPosition(int position, SelectionChange change)
{
    m_position = snap(position);
    // With any other change the anchor stays, extending the selection.
    if (change == SelectionChange::Move)
        m_anchor = m_position;
    m_coalesce = false;
}

void TextEditingModel::setSelection(int anchor, int position)
{
    m_anchor = snap(anchor);
    m_position = snap(position);
    m_coalesce = false;
}

void TextEditingModel::selectAll()
{
    setSelection(0, int(m_text.size()));
}

void TextEditingModel::selectWordAt(int position)
{
    position = clamp(position);
    if (m_text.isEmpty())
        return setSelection(0, 0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(position);
    int start = position;
    int end = position;
    // At the end of a word (a click just after its last letter) the word is meant, not what follows.
    if (position > 0 && finder.isAtBoundary() && (isWordEnd(finder) || position == m_text.size())) {
        start = std::max(0, int(finder.toPreviousBoundary()));
    } else {
        if (!finder.isAtBoundary())
            start = std::max(0, int(finder.toPreviousBoundary()));
        finder.setPosition(start);
        const int next = int(finder.toNextBoundary());
        // The finder returns -1 past the last boundary, which stands for the end of the text.
        end = next < 0 ? int(m_text.size()) : next;
    }
    setSelection(start, end);
}

int TextEditingModel::previousGraphemeBoundary(int position) const
{
    position = clamp(position);
    if (position == 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(position);
    return std::max(0, int(finder.toPreviousBoundary()));
}

int TextEditingModel::nextGraphemeBoundary(int position) const
{
    position = clamp(position);
    if (position == m_text.size())
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(position);
    const int next = int(finder.toNextBoundary());
    return next < 0 ? int(m_text.size()) : next;
}

int TextEditingModel::previousWordStart(int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(clamp(position));
    // Walks back to the nearest start of a word; reaching 0 ends the loop with 0.
    while (finder.toPreviousBoundary() > 0) {
        if (isWordStart(finder))
            return int(finder.position());
    }
    return 0;
}

int TextEditingModel::nextWordStart(int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(clamp(position));
    while (finder.toNextBoundary() >= 0) {
        if (isWordStart(finder))
            return int(finder.position());
    }
    return int(m_text.size());
}

int TextEditingModel::nextWordEnd(int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(clamp(position));
    while (finder.toNextBoundary() >= 0) {
        if (isWordEnd(finder))
            return int(finder.position());
    }
    return int(m_text.size());
}

int TextEditingModel::paragraphStart(int position) const
{
    position = clamp(position);
    // For "ab\ncd" both 3 and 4 give 3; text without a line feed gives -1 + 1 = 0.
    return position == 0 ? 0 : int(m_text.lastIndexOf(kLineFeed, position - 1)) + 1;
}

int TextEditingModel::paragraphEnd(int position) const
{
    const int found = int(m_text.indexOf(kLineFeed, clamp(position)));
    return found < 0 ? int(m_text.size()) : found;
}

bool TextEditingModel::applyEdit(int start, int end, const QString& text, Edit::Kind kind)
{
    start = clamp(start);
    end = clamp(end);
    // Reversed ranges are accepted.
    if (end < start)
        std::swap(start, end);
    // Only whole characters are replaced (an insertion point inside one goes before it), and only
    // what fits is inserted.
    const bool empty = start == end;
    // An empty range snaps both ends to one point, before any character it was inside; a range's
    // end snaps forward, so a character it partly covers is removed whole.
    start = snap(start);
    end = empty ? start : snapForward(end);
    const QString inserted = fitting(text, start, end);
    // Nothing to remove and nothing that fits: no change and no undo step.
    if (start == end && inserted.isEmpty())
        return false;

    // The removed text and the selection before the edit are what undo needs to restore.
    Edit edit { start, m_text.mid(start, end - start), inserted, m_anchor, m_position, kind };
    Edit* top = m_undo.empty() ? nullptr : &m_undo.back();
    // Merging needs the same kind as the top step, no caret move since (m_coalesce), and a kind
    // other than Other.
    const bool merges = m_coalesce && top && top->kind == kind && kind != Edit::Kind::Other;
    // Typing that continues right after the previous insertion extends it: "a" at 5 then "b" at 6
    // leaves one step inserting "ab" at 5.
    if (merges && kind == Edit::Kind::Typing && edit.removed.isEmpty()
        && top->start + top->inserted.size() == start) {
        top->inserted += inserted;
    } else if (merges && kind == Edit::Kind::Deleting && edit.inserted.isEmpty() && end == top->start) {
        top->start = start;
        top->removed.prepend(edit.removed);
    } else if (merges && kind == Edit::Kind::Deleting && edit.inserted.isEmpty() && start == top->start) {
        top->removed += edit.removed;
    } else {
        m_undo.push_back(edit);
    }
    // Any new edit ends the redo history.
    m_redo.clear();

    m_text.replace(start, end - start, inserted);
    // Inserted text can join the character after it (a letter before a lone accent).
    m_anchor = m_position = snapForward(start + inserted.size());
    m_coalesce = kind != Edit::Kind::Other;
    return true;
}

bool TextEditingModel::insert(const QString& text)
{
    const QString clean = normalized(text);
    // A single keystroke continues the typing group; a longer insertion (a paste) is its own step.
    const auto kind = clean.size() <= 2 && !hasSelection() ? Edit::Kind::Typing : Edit::Kind::Other;
    return applyEdit(selectionStart(), selectionEnd(), clean, kind);
}

bool TextEditingModel::deleteTo(int position)
{
    // With a selection the target is ignored: the selection alone is removed, as its own undo
    // step.
    if (hasSelection())
        return applyEdit(selectionStart(), selectionEnd(), {}, Edit::Kind::Other);
    return applyEdit(m_position, snap(position), {}, Edit::Kind::Deleting);
}

bool TextEditingModel::deleteBackward()
{
    return deleteTo(previousGraphemeBoundary(m_position));
}

bool TextEditingModel::deleteForward()
{
    return deleteTo(nextGraphemeBoundary(m_position));
}

bool TextEditingModel::deleteWordBackward()
{
    return deleteTo(previousWordStart(m_position));
}

bool TextEditingModel::deleteWordForward()
{
    return deleteTo(nextWordEnd(m_position));
}

bool TextEditingModel::replace(int start, int end, const QString& text)
{
    return applyEdit(start, end, normalized(text), Edit::Kind::Other);
}

void TextEditingModel::apply(const Edit& edit, bool forward)
{
    // Redo swaps the removed text for the inserted, undo the reverse; undo also restores the
    // selection from before the edit.
    const QString& out = forward ? edit.removed : edit.inserted;
    const QString& in = forward ? edit.inserted : edit.removed;
    m_text.replace(edit.start, int(out.size()), in);
    if (forward) {
        m_anchor = m_position = snapForward(edit.start + in.size());
    } else {
        m_anchor = snap(edit.anchorBefore);
        m_position = snap(edit.positionBefore);
    }
    // Marked text is dropped, as it referred to the caret before the change.
    m_marked.clear();
    m_markedCursor = 0;
    m_coalesce = false;
}

bool TextEditingModel::undo()
{
    if (m_undo.empty())
        return false;
    Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    apply(edit, false);
    m_redo.push_back(std::move(edit));
    return true;
}

bool TextEditingModel::redo()
{
    if (m_redo.empty())
        return false;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    apply(edit, true);
    m_undo.push_back(std::move(edit));
    return true;
}

bool TextEditingModel::applyInputMethodEvent(const QInputMethodEvent& event)
{
    const QString commit = normalized(event.commitString());
    // Input is arriving if anything is committed, the preedit differs from the marked text, or
    // text around the caret is to be replaced.
    const bool gettingInput
        = !commit.isEmpty() || event.preeditString() != m_marked || event.replacementLength() > 0;
    bool changed = false;
    // A selection is removed first, as a separate step, so the composed text replaces it.
    if (gettingInput && hasSelection())
        changed = applyEdit(selectionStart(), selectionEnd(), {}, Edit::Kind::Other);

    // The replacement range is relative to the caret and counted in UTF-16 units of the text; an
    // input method may send any numbers at all, so the sums are taken wide.
    if (!commit.isEmpty() || event.replacementLength() > 0) {
        // For example, caret 10, replacement start -3 and length 3 replace 7 to 10 with the
        // committed text.
        const int start = clamp(qint64(m_position) + event.replacementStart());
        const int end = clamp(qint64(start) + std::max(0, event.replacementLength()));
        // applyEdit comes first in the expression, so it runs even when the selection removal
        // already changed the text.
        changed = applyEdit(start, end, commit, Edit::Kind::Typing) || changed;
    }

    // The preedit is capped at the maximum length and by default puts its caret at its end.
    m_marked = leftWholeCharacters(event.preeditString(), m_maximumLength);
    m_markedCursor = int(m_marked.size());
    for (const auto& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_markedCursor = int(wholeCharacterBoundary(m_marked, attribute.start));
        } else if (attribute.type == QInputMethodEvent::Selection && m_marked.isEmpty()) {
            m_anchor = snap(attribute.start);
            m_position = snap(qint64(attribute.start) + attribute.length);
            m_coalesce = false;
        }
    }
    return changed;
}

void TextEditingModel::discardMarkedText()
{
    m_marked.clear();
    m_markedCursor = 0;
}

QString TextEditingModel::displayText() const
{
    if (m_marked.isEmpty())
        return m_text;
    QString out = m_text;
    // Marked text appears at the caret without entering m_text.
    out.insert(m_position, m_marked);
    return out;
}

int TextEditingModel::displayIndex(int position) const
{
    position = clamp(position);
    // With the caret at 5 and marked text "xyz", model 7 maps to display 10, while model 5 stays
    // 5.
    return position <= m_position ? position : position + int(m_marked.size());
}

int TextEditingModel::modelPosition(int displayIndex) const
{
    if (displayIndex <= m_position)
        return clamp(displayIndex);
    // Display indexes inside the marked text map to the caret.
    if (displayIndex >= m_position + m_marked.size())
        return clamp(displayIndex - int(m_marked.size()));
    return m_position;
}

} // namespace velomi
