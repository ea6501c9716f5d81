#pragma once

namespace velomi {

class StandInAdNetwork;

// The size of an advertisement, in points.
struct AdSize {
    double width = 0.0;
    double height = 0.0;

    // The anchored adaptive banner size for the current orientation at this width: the full
    // width and a height that grows with it between 50 and 90 points. A width of 0 or less
    // gives height 0, which callers read as "no usable size". The network may replace the height.
    static AdSize anchoredAdaptiveBanner(double width, const StandInAdNetwork& network);

    bool operator==(const AdSize&) const = default;
};

} // namespace velomi
