#pragma once

#include <QString>

namespace velomi {

// The user-perceived character (grapheme) boundary of `text` at or before `position`; positions
// outside the text are clamped to it.
qsizetype wholeCharacterBoundary(const QString& text, qsizetype position);

// The whole characters of `text` that fit in `length` UTF-16 units.
QString leftWholeCharacters(const QString& text, qsizetype length);

// `text` when it fits in `length` units, else its whole characters that fit with an ellipsis
// after them: how a text from outside the app (a server, a stored file) is kept to a size that
// lays out within a frame.
QString limitedText(const QString& text, qsizetype length);

} // namespace velomi
