#pragma once

#include <QString>
#include <optional>

namespace velomi {

// True when a character (grapheme cluster) of the text has a first code point with a Unicode
// numeric type: decimal, digit or numeric. Digits of every script, fractions, Roman numerals and
// CJK numerals count; letters, blanks and punctuation do not.
bool containsNumericCharacter(const QString& text);

// The channel tiles are enabled exactly when the phone text holds a numeric character and the
// calling-code text is present and not empty.
bool channelsEnabled(const std::optional<QString>& phoneText, const std::optional<QString>& callingCodeText);

// The hint under the tiles for that state (localized).
QString channelHintText(bool enabled);

} // namespace velomi
