#include "fuzz/FuzzSupport.h"
#include "kit/SVGPath.h"

using namespace velomi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const BezierPath path = SVGPath::parse(text);
    // Parsing ends, and each command character makes at most a few curves: an arc is split into
    // at most four, so the element count stays proportional to the input.
    VELOMI_FUZZ_CHECK(path.toQPainterPath().elementCount() <= 16 * (text.size() + 1));
    return 0;
}
