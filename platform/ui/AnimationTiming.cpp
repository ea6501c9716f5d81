/*
 * Turns an elapsed fraction of a duration into animation progress, through a cubic Bézier easing
 * curve or through a damped spring whose decay is scaled to the duration. progress() clamps the
 * fraction and pins both ends, then hands the middle to springProgress or to a UnitBezier built
 * per call from the curve's control points.
 */
#include "platform/ui/AnimationTiming.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Cubic Bézier timing from (0,0) to (1,1) through two control points, solved for x by Newton's
// method with a bisection fallback, the usual way CSS-style timing functions are evaluated.
class UnitBezier {
public:
    UnitBezier(double x1, double y1, double x2, double y2)
    {
        // Power-basis coefficients with the end points fixed at 0 and 1; EaseInOut's x1 = 0.42 and
        // x2 = 0.58 give cx = 1.26, bx = -0.78, ax = 0.52.
        m_cx = 3.0 * x1;
        m_bx = 3.0 * (x2 - x1) - m_cx;
        m_ax = 1.0 - m_cx - m_bx;
        m_cy = 3.0 * y1;
        m_by = 3.0 * (y2 - y1) - m_cy;
        m_ay = 1.0 - m_cy - m_by;
    }

    double solve(double x) const { return sampleY(solveX(x)); }

private:
    double sampleX(double t) const { return ((m_ax * t + m_bx) * t + m_cx) * t; }
    double sampleY(double t) const { return ((m_ay * t + m_by) * t + m_cy) * t; }
    double sampleDX(double t) const { return (3.0 * m_ax * t + 2.0 * m_bx) * t + m_cx; }

    double solveX(double x) const
    {
        constexpr double kEpsilon = 1e-7;
        // Newton's method starts at t = x and stops after eight steps, or earlier when the slope
        // is too flat to divide by.
        double t = x;
        for (int i = 0; i < 8; ++i) {
            const double error = sampleX(t) - x;
            if (std::abs(error) < kEpsilon)
                return t;
            const double slope = sampleDX(t);
            if (std::abs(slope) < 1e-6)
                break;
            t -= error / slope;
        }
        // The bisection fallback narrows 0...1 around x and returns the midpoint once the interval
        // is narrower than the tolerance.
        double lo = 0.0, hi = 1.0;
        t = x;
        while (lo < hi) {
            const double value = sampleX(t);
            if (std::abs(value - x) < kEpsilon)
                return t;
            if (x > value)
                lo = t;
            else
                hi = t;
            t = (hi - lo) * 0.5 + lo;
            if (hi - lo < kEpsilon)
                break;
        }
        return t;
    }

    double m_ax = 0, m_bx = 0, m_cx = 0, m_ay = 0, m_by = 0, m_cy = 0;
};

// The envelope of the spring decays to this fraction of the distance by the end of the
// duration, so the final snap to the target is invisible.
constexpr double kSettleLog = 6.907755; // ln(1000)

double springProgress(double t, double duration, double zeta, double v0)
{
    // Damping is clamped to 0.05...1, so overdamped ratios behave as critically damped.
    zeta = std::clamp(zeta, 0.05, 1.0);
    // omega makes the envelope exp(-zeta·omega·t) reach 1/1000 at t = duration; zeta 1 with a
    // duration of 0.5 s gives omega ≈ 13.8.
    const double omega = kSettleLog / (zeta * std::max(duration, 1e-3));
    const double u0 = -1.0; // displacement from the target at t = 0
    double u = 0.0;
    // The critically damped branch uses the repeated-root solution; v0 is in distances per second,
    // matching the displacement of -1.
    if (zeta >= 1.0) {
        u = (u0 + (v0 + omega * u0) * t) * std::exp(-omega * t);
    } else {
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        u = std::exp(-zeta * omega * t)
            * (u0 * std::cos(omegaD * t) + (v0 + zeta * omega * u0) / omegaD * std::sin(omegaD * t));
    }
    return 1.0 + u;
}

} // namespace

AnimationTiming AnimationTiming::spring(double dampingRatio, double initialVelocity)
{
    AnimationTiming timing;
    timing.isSpring = true;
    timing.dampingRatio = dampingRatio;
    timing.initialVelocity = initialVelocity;
    return timing;
}

double AnimationTiming::progress(double fraction, double duration) const
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction >= 1.0)
        return 1.0;
    if (fraction <= 0.0)
        return 0.0;
    if (isSpring)
        return springProgress(fraction * duration, duration, dampingRatio, initialVelocity);
    switch (curve) {
    case AnimationCurve::Linear:
        return fraction;
    case AnimationCurve::EaseIn:
        return UnitBezier(0.42, 0.0, 1.0, 1.0).solve(fraction);
    case AnimationCurve::EaseOut:
        return UnitBezier(0.0, 0.0, 0.58, 1.0).solve(fraction);
    case AnimationCurve::EaseInOut:
        return UnitBezier(0.42, 0.0, 0.58, 1.0).solve(fraction);
    }
    return fraction;
}

} // namespace velomi
