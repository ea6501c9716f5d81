#pragma once

#include <cmath>

namespace velomi {

// Priorities run from 1 to 1000; 1000 is required and can never be violated.
using LayoutPriority = float;
inline constexpr LayoutPriority kLayoutPriorityRequired = 1000.0f;
inline constexpr LayoutPriority kLayoutPriorityDefaultHigh = 750.0f;
inline constexpr LayoutPriority kLayoutPriorityDefaultLow = 250.0f;
inline constexpr LayoutPriority kLayoutPriorityFittingSizeLevel = 50.0f;

// An axis without an intrinsic metric reports this instead of a size.
inline constexpr double kNoIntrinsicMetric = -1.0;

enum class LayoutAxis { Horizontal, Vertical };
enum class LayoutDirection { LeftToRight, RightToLeft };
enum class LayoutRelation { LessOrEqual, Equal, GreaterOrEqual };

enum class LayoutAttribute {
    NotAnAttribute,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY,
};

// Plain geometry for the layout layer, which sits below the graphics types.
struct LayoutSize {
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// Targets for LayoutEngine::fittingSize: as small or as large as the constraints allow.
inline constexpr LayoutSize kLayoutFittingCompressedSize { 0.0, 0.0 };
inline constexpr LayoutSize kLayoutFittingExpandedSize { 1.0e6, 1.0e6 };

} // namespace velomi
