/*
 * Checks the geometry types against hand-worked numbers. For Rect it covers containment,
 * intersection, union, insets and rounding outwards. For AffineTransform it covers the order of
 * composition, the direction of rotation, inversion, mapping a rect to its bounding box, and
 * conversion to and from QTransform.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>
#include <numbers>

namespace velomi {
namespace {

TEST(RectTest, ContainsIsHalfOpen)
{
    // The rect covers x 10 to 40 and y 20 to 60, with the far edges excluded.
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(Point { 10, 20 }));
    EXPECT_TRUE(r.contains(Point { 39.9, 59.9 }));
    EXPECT_FALSE(r.contains(Point { 40, 30 }));
    EXPECT_FALSE(r.contains(Point { 20, 60 }));
    EXPECT_FALSE(r.contains(Point { 9.9, 30 }));
}

TEST(RectTest, IntersectionAndUnion)
{
    const Rect a(0, 0, 10, 10);
    const Rect b(5, 5, 10, 10);
    EXPECT_EQ(a.intersected(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.united(b), Rect(0, 0, 15, 15));
    // Touching edges do not overlap.
    EXPECT_TRUE(a.intersected(Rect(10, 0, 5, 5)).isEmpty());
    // An empty operand leaves the other unchanged.
    EXPECT_EQ(Rect().united(b), b);
    // A zero-size rect far away counts as empty and does not stretch the union out to (100, 100).
    EXPECT_EQ(a.united(Rect(100, 100, 0, 0)), a);
}

TEST(RectTest, InsetAndTranslate)
{
    const Rect r(0, 0, 100, 50);
    // Insets read top, left, bottom, right: x = 2 and y = 1, width 100 − 2 − 4 = 94, and height 50
    // − 1 − 3 = 46.
    EXPECT_EQ(r.inset({ 1, 2, 3, 4 }), Rect(2, 1, 94, 46));
    EXPECT_EQ(r.insetBy(-5, -5), Rect(-5, -5, 110, 60));
    EXPECT_EQ(r.translated(3, -4), Rect(3, -4, 100, 50));
    // integral rounds outwards: x 0.4 to 1.6 and y 0.6 to 1.8 both grow to 0 to 2.
    EXPECT_EQ(Rect(0.4, 0.6, 1.2, 1.2).integral(), Rect(0, 0, 2, 2));
}

TEST(AffineTransformTest, ComposeInOrder)
{
    // Scale first, then translate: (1, 1) → (2, 2) → (12, 2).
    const auto t = AffineTransform::scale(2, 2).concatenated(AffineTransform::translation(10, 0));
    EXPECT_EQ(t.map(Point { 1, 1 }), (Point { 12, 2 }));
    // `translated` refines: the translation applies before the existing scale.
    const auto u = AffineTransform::scale(2, 2).translated(10, 0);
    // (1, 1) translates to (11, 1), then scales to (22, 2).
    EXPECT_EQ(u.map(Point { 1, 1 }), (Point { 22, 2 }));
}

TEST(AffineTransformTest, RotationTurnsClockwiseOnScreen)
{
    // A quarter turn maps (1, 0) to (0, 1); with y pointing down on screen, that is clockwise.
    const Point p = AffineTransform::rotation(std::numbers::pi / 2).map(Point { 1, 0 });
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(AffineTransformTest, InverseUndoesAndSingularHasNone)
{
    const auto t = AffineTransform::rotation(0.3).scaled(2, 3).translated(5, -7);
    const auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    const Point back = inverse->map(t.map(Point { 3, 4 }));
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);
    // A zero x scale collapses every point onto a line, so no inverse exists.
    EXPECT_FALSE(AffineTransform::scale(0, 1).inverted());
}

TEST(AffineTransformTest, MapsRectToBoundingBox)
{
    const Rect mapped = AffineTransform::rotation(std::numbers::pi / 4).map(Rect(0, 0, 2, 2));
    // A 2 by 2 square turned 45° has corners at x −√2 to √2 and y 0 to 2√2, and the mapped rect is
    // the box around them.
    EXPECT_TRUE(fuzzyEqual(mapped, Rect(-std::sqrt(2.0), 0, 2 * std::sqrt(2.0), 2 * std::sqrt(2.0)), 1e-9));
}

TEST(AffineTransformTest, MatchesQTransform)
{
    const auto t = AffineTransform::rotation(0.7).concatenated(AffineTransform::translation(3, 4));
    const QPointF viaQt = t.toQTransform().map(QPointF(2, 5));
    const Point ours = t.map(Point { 2, 5 });
    EXPECT_NEAR(viaQt.x(), ours.x, 1e-9);
    EXPECT_NEAR(viaQt.y(), ours.y, 1e-9);
    // The round trip through QTransform gives back an equal transform.
    EXPECT_EQ(AffineTransform::fromQTransform(t.toQTransform()), t);
}

} // namespace
} // namespace velomi
