#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The international number a chat opens with: ASCII digits, the country calling code first, no
// plus sign. nullopt when either text is absent or empty.
//
// The phone text is made readable (see readableText) and read by the phone-number library in the
// ways people write numbers (see validReading); the first reading that gives a valid number wins.
// Where none does, the text is tried as keypad digits when it holds three or more ASCII letters
// (so that a vanity number may start with a letter). Then the library's lenient reading of a
// possible number, of the text as typed and of the readable text, and at last the plain digit rule
// (see dialledDigits) on the calling-code text and the phone text joined.
std::optional<QString> chatNumber(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone);

// The recipient of a text message: the chat number with a leading plus sign, so that the
// network reads it as international.
std::optional<QString> smsRecipient(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone);

} // namespace velomi
