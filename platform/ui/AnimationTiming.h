#pragma once

namespace velomi {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// How an animation's progress (0...1) follows its elapsed fraction of the duration.
struct AnimationTiming {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool isSpring = false;
    double dampingRatio = 1.0;
    // Initial velocity in whole animation distances per second (1 covers the distance in a second).
    double initialVelocity = 0.0;

    static AnimationTiming spring(double dampingRatio, double initialVelocity);

    // `fraction` is elapsed / duration, clamped to 0...1; the result is 0 at 0 and exactly 1 at 1.
    // Springs may overshoot 1 in between.
    double progress(double fraction, double duration) const;
};

} // namespace velomi
