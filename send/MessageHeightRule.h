#pragma once

#include <optional>

namespace velomi {

// How tall the send screen's message box is: from its minimum up to three lines of text.
struct MessageHeightRule {
    static constexpr double messageMinHeight = 96;
    static constexpr double textInsetTop = 16;
    // Leaves room for the "My Messages" button under the text.
    static constexpr double textInsetBottom = 52;
    static constexpr double textInsetSide = 20;
    // Stands for three lines when the box reports no font.
    static constexpr double fallbackThreeLines = 60;
    // Smaller differences are layout noise and would only restart the growth animation.
    static constexpr double changeThreshold = 0.5;

    struct Result {
        double height = messageMinHeight;
        bool scrolls = false;
    };

    // The width to fit at: the box's own once laid out, else the screen's less the card margins.
    static double fitWidth(double boxWidth, double screenWidth);
    // Three line heights plus both text insets, rounded up.
    static double maximumHeight(std::optional<double> lineHeight);
    // `fittingHeight` is what the box asks for at fitWidth with unbounded height. The box
    // scrolls exactly when the maximum is below the (rounded-up) fit; the height is the fit
    // raised to the minimum and then capped at the maximum.
    static Result evaluate(double fittingHeight, std::optional<double> lineHeight);
    static bool isChange(double target, double current);
};

} // namespace velomi
