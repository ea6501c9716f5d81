#pragma once

#include <optional>

namespace velomi {

// The height arithmetic of the bottom sheet, over sizes the layout has measured.
struct BottomSheetHeight {
    static constexpr double kGrabberTop = 8;
    static constexpr double kGrabberHeight = 5;
    static constexpr double kTitleGap = 14; // grabber bottom to title top
    static constexpr double kSubtitleGap = 2;
    static constexpr double kBodyGap = 10; // subtitle bottom to body
    static constexpr double kBodyBottom = 26;
    static constexpr double kSideInset = 20;
    static constexpr double kMaximumFraction = 0.86;
    // What a sheet whose controller is gone falls back to.
    static constexpr double kOrphanFraction = 0.5;

    // The width the labels and the body are measured at: the view's width once it has one, else
    // the screen's, less both side insets.
    [[nodiscard]] static double contentWidth(double viewWidth, double screenWidth);
    // Fitted heights of the parts; a hidden title or subtitle is nothing. The subtitle's gap is
    // only counted with the subtitle, although the layout keeps it either way.
    [[nodiscard]] static double preferred(
        std::optional<double> titleHeight, std::optional<double> subtitleHeight, double bodyHeight);
    // The custom detent: the preferred height capped at 0.86 of the maximum, or half the maximum
    // when the controller no longer exists (nothing preferred).
    [[nodiscard]] static double detent(double maximumDetentValue, std::optional<double> preferredHeight);
};

} // namespace velomi
