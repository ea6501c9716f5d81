#pragma once

namespace velomi {

// The size of an advertisement, in points.
struct AdSize {
    double width = 0.0;
    double height = 0.0;

    // The anchored adaptive banner size for the current orientation at this width: the full
    // width and a height that grows with it between 50 and 90 points. A width of 0 or less
    // gives height 0, which callers read as "no usable size".
    static AdSize anchoredAdaptiveBanner(double width);

    bool operator==(const AdSize&) const = default;
};

} // namespace velomi
