#pragma once

#include <QString>

namespace velomi {

// One entry of the calling-code picker.
struct Country {
    // The region's name in the current locale; the region code when there is none.
    QString name;
    // ISO 3166 two-letter code.
    QString regionCode;
    // Decimal, without plus sign; always positive.
    QString callingCode;

    friend bool operator==(const Country&, const Country&) = default;
};

} // namespace velomi
