#pragma once

#include <optional>

namespace velomi {

// Where the tab shell puts its floating bar and what it lifts the tabs' content by.
struct TabShellInsets {
    static constexpr double barSideMargin = 14;
    static constexpr double barBottomMargin = 4;
    // The banner slot's bottom sits this far above the bar.
    static constexpr double adSlotGap = 8;
    // Content of a tab ends this far above the bar (or the banner slot while it is shown).
    static constexpr double contentGap = 10;
    // The toast's bottom sits this far above the bar.
    static constexpr double toastGap = 12;

    // The additional bottom safe-area inset of every tab, given the top edge of the anchor (banner
    // slot or bar) in the shell's view. nullopt before the first layout pass (anchor top 0 or
    // less); never negative.
    static std::optional<double> childBottomInset(double viewHeight, double anchorTop, double safeAreaBottom);
    static double toastBottomInset(double viewHeight, double barTop);
};

} // namespace velomi
