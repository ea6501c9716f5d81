/*
 * Cuts text only between user-perceived characters: wholeCharacterBoundary clamps a position and
 * steps back to a grapheme boundary, leftWholeCharacters cuts there, and limitedText adds an
 * ellipsis after such a cut.
 */
#include "platform/foundation/WholeCharacters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace velomi {

qsizetype wholeCharacterBoundary(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == 0 || position == text.size())
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    // Inside a character, this steps back to where it starts; max keeps a -1 from
    // toPreviousBoundary, meaning no earlier boundary, at 0.
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

QString leftWholeCharacters(const QString& text, qsizetype length)
{
    if (length >= text.size())
        return text;
    // Only the character at the cut matters, not the megabytes that may follow it.
    const QString head = text.left(std::max<qsizetype>(0, length) + 64);
    return text.left(wholeCharacterBoundary(head, length));
}

QString limitedText(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // One unit is kept for the ellipsis: a limit of 10 gives at most nine units of text plus the
    // ellipsis.
    return leftWholeCharacters(text, length - 1) + QChar(0x2026);
}

} // namespace velomi
