#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The country calling code of a calling-code text made of a plus sign and one to three ASCII
// digits; 0 for any other text.
int callingCodeOf(const QString& callingCode);

// The first reading of the phone text that the phone-number library finds a valid number, as the
// country code and national significant number in ASCII digits. In order:
// 1. a text starting with a plus sign: the international number as written;
// 2. a text starting with 00 or with the international prefix of a region of the calling code
//    (011 for +1, 0011 for +61, 810 for +7): the international number after it;
// 3. a national number of the calling code's regions, the main region first;
// 4. the calling code typed again without its plus sign, the rest read nationally;
// 5. for a calling code of no region (+800, +882), the code followed by the text.
// Whatever precedes the first plus sign or digit is skipped, as the library does.
std::optional<QString> validReading(int callingCode, const QString& phone);

// The library's lenient reading: a text in international form (a plus sign, or the international
// prefix of the calling code's main region) as written, any other text as a national number of
// the main region when it is a possible number, such as one of a range newer than the library's
// data.
std::optional<QString> possibleReading(const QString& callingCode, const QString& phone);

} // namespace velomi
