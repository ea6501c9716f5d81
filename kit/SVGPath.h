#pragma once

#include "platform/graphics/BezierPath.h"

#include <QStringView>

namespace velomi {

// Path data of the app's glyphs: move, line, horizontal and vertical line, cubic, smooth cubic,
// elliptical arc and close, absolute (upper case) or relative (lower case).
//
// The parser is tolerant and has no failure result: an unknown command and whatever follows it
// are passed over character by character, a missing or unreadable number is 0, numbers have
// no exponent, and separators are only space, comma, line feed and tab. Parsing always ends.
class SVGPath {
public:
    [[nodiscard]] static BezierPath parse(QStringView data);
};

} // namespace velomi
