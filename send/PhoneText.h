#pragma once

#include <QString>

namespace velomi {

// The phone text as the phone-number library can read it: every blank becomes a space, format
// characters (bidi marks, zero-width spaces) go, and so does what ends the text after the number:
// characters that are neither letters nor digits (a trailing # or *) and an extension ("ext. 12",
// "x12", ";ext=12", "#12", or a marker left without digits). An extension marker counts only as
// a word of its own, so vanity text ending in an X keeps it.
QString readableText(const QString& phone);

// The number of ASCII letters in the text.
int asciiLetterCount(const QString& text);

// The text with each ASCII letter replaced by its ITU-T E.161 keypad digit, everything else kept.
QString keypadText(const QString& text);

// The plain digit rule: with three or more ASCII letters the letters become their keypad digits
// and only ASCII digits are kept besides; otherwise decimal digits of any script are kept as ASCII
// digits. Everything else is dropped.
QString dialledDigits(const QString& text);

} // namespace velomi
