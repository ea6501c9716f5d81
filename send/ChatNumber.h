#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The international number a chat opens with: ASCII digits, the country calling code first, no
// plus sign. nullopt when either text is absent or empty.
//
// The phone text goes through the phone-number library first. A text written in international
// form (a leading plus sign, or the international call prefix of the calling code's main
// region, such as 00) stands for itself and the calling code is not put in front. Any other
// text is read as a national number of that region and, when the library finds it a possible
// number, yields its country code and national significant number, so a trunk prefix the region
// dials at home (Germany's 0) goes and a leading zero that belongs to the number (Italy's)
// stays.
//
// A text the library cannot read keeps the plain digit rule: the calling-code text and the
// phone text joined; with three or more ASCII letters the letters become their keypad digits
// and only ASCII digits are kept besides, otherwise decimal digits of any script are kept as
// ASCII digits; everything else is dropped.
std::optional<QString> chatNumber(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone);

// The recipient of a text message: the chat number with a leading plus sign, so that the
// network reads it as international.
std::optional<QString> smsRecipient(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone);

} // namespace velomi
