#pragma once

#include <QString>

namespace velomi {

class Preferences;

// The globe shown when no region flag can be formed.
inline constexpr char16_t kGlobeFlag[] = u"\U0001F310";

// Trims white space and newlines at both ends, removes every plus sign and puts one in front;
// the empty text when nothing remains. Other characters are kept as they are.
QString callingCodeText(const QString& text);

// The default calling code: the stored "defaultCountryCodeKey" when present and not empty
// (through callingCodeText), else the calling code of regionCode ("+0" for a region the
// phone-number library does not know), else the empty text when regionCode is empty.
QString currentCallingCode(const Preferences& preferences, const QString& regionCode);

// Each code point shifted by 127397 into the regional indicators; code points that would leave
// the Unicode range are skipped. No other check: callers pass two upper-case letters.
QString flagEmoji(const QString& regionCode);

// The flag of a region code of exactly two letters (upper-cased first), else the globe.
QString flagEmojiForRegion(const QString& regionCode);

// The flag of the main region that the phone-number library gives for the numeric characters
// of the text read as a number; the globe when there are none, when any is not an ASCII digit,
// or when they overflow a signed 64-bit number. A code beyond the library's int range counts as
// assigned to no region.
QString flagEmojiForCallingCode(const QString& callingCode);

// The main region of the calling code in the text as flagEmojiForCallingCode() reads it; empty
// where it shows the globe.
QString mainRegionForCallingCode(const QString& callingCode);

} // namespace velomi
