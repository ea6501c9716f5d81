/*
 * Checks that BezierPath keeps its elements in the order they were built and maps every point
 * under a transform, and that RoundedRect builds its outline from the chosen corners, a radius
 * clamped to the rect, a circular or continuous curve, and an inset. Each RoundedRect test judges
 * the outline only through contains() at points picked just inside or outside a corner.
 */
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/RoundedRect.h"

#include <gtest/gtest.h>
#include <numbers>

namespace velomi {
namespace {

TEST(BezierPathTest, RecordsElementsAsBuilt)
{
    BezierPath path;
    path.moveTo({ 1, 1 });
    path.lineTo({ 5, 1 });
    path.curveTo({ 9, 5 }, { 7, 1 }, { 9, 3 });
    path.close();
    path.close(); // a repeated close is kept, as path data can ask for it
    ASSERT_EQ(path.elements().size(), 5u);
    EXPECT_EQ(
        path.elements()[2], (PathElement { PathElementType::CurveTo, { { 9, 5 }, { 7, 1 }, { 9, 3 } } }));
    EXPECT_EQ(path.elements()[4].type, PathElementType::Close);
    // The close returns the current point to (1, 1), where the moveTo began.
    EXPECT_EQ(path.currentPoint(), (Point { 1, 1 })); // back at the subpath's start
    // The outline's bounds leave out control points that lie beyond the curve.
    EXPECT_TRUE(fuzzyEqual(path.bounds(), Rect(1, 1, 8, 4), 1e-6));
}

TEST(BezierPathTest, LineWithoutCurrentPointStartsAtOrigin)
{
    BezierPath path;
    // With no current point, the lineTo first records a MoveTo to (0, 0), which gives two
    // elements.
    path.lineTo({ 5, 0 });
    ASSERT_EQ(path.elements().size(), 2u);
    EXPECT_EQ(path.elements()[0], (PathElement { PathElementType::MoveTo, { { 0, 0 } } }));
    BezierPath empty;
    // A close with no subpath leaves the path empty.
    empty.close();
    EXPECT_TRUE(empty.isEmpty());
}

TEST(BezierPathTest, TransformedCopyMapsEveryPoint)
{
    BezierPath glyph;
    glyph.moveTo({ 7, 17 });
    glyph.lineTo({ 17, 7 });
    glyph.curveTo({ 20, 10 }, { 18, 7 }, { 20, 8 });
    glyph.close();
    // Fit a 24-unit box into 30 points, centred in a 44-point width: scale 1.25, then 7 right.
    const auto fit = AffineTransform::scale(1.25, 1.25).concatenated(AffineTransform::translation(7, 0));
    const BezierPath placed = glyph.transformed(fit);
    ASSERT_EQ(placed.elements().size(), glyph.elements().size());
    // The scale comes before the shift: x = 7 × 1.25 + 7 = 15.75 and y = 17 × 1.25 = 21.25.
    EXPECT_EQ(placed.elements()[0].points[0], (Point { 7 * 1.25 + 7, 17 * 1.25 }));
    EXPECT_EQ(placed.elements()[2].points[1], (Point { 18 * 1.25 + 7, 7 * 1.25 }));
    EXPECT_EQ(placed.elements()[3].type, PathElementType::Close);
    // The point (27.75, 11) maps back through the fit to (16.6, 8.8), so both paths must agree on
    // it.
    EXPECT_TRUE(placed.contains({ 17 * 1.25 + 7 - 0.5, 8 * 1.25 + 1 }) == glyph.contains({ 16.6, 8.8 }));
    EXPECT_EQ(glyph.transformed(AffineTransform::identity()), glyph);
}

TEST(RoundedRectTest, RoundsOnlyTheChosenCorners)
{
    const Rect r(0, 0, 100, 60);
    const RoundedRect all(r, 20);
    const RoundedRect bottom(r, 20, CornerCurve::Circular, RectCorners::bottom());
    // (1, 1) lies outside the radius-20 arc, while (20, 0.5) sits where the top edge meets that
    // arc.
    EXPECT_FALSE(all.path().contains({ 1, 1 }));
    EXPECT_TRUE(all.path().contains({ 50, 30 }));
    EXPECT_TRUE(all.path().contains({ 20, 0.5 }));
    // Only the bottom corners are rounded, so the top corners stay square and hold points near
    // them.
    EXPECT_TRUE(bottom.path().contains({ 1, 1 }));
    EXPECT_TRUE(bottom.path().contains({ 98.5, 1 }));
    EXPECT_FALSE(bottom.path().contains({ 1, 59 }));
    EXPECT_FALSE(bottom.path().contains({ 99, 59 }));
    EXPECT_TRUE(RoundedRect(r, 20, CornerCurve::Circular, RectCorners::none()).isRectangular());
    EXPECT_TRUE(RoundedRect(r, 0).isRectangular());
}

TEST(RoundedRectTest, RadiusIsClampedToACapsule)
{
    for (CornerCurve curve : { CornerCurve::Circular, CornerCurve::Continuous }) {
        // A radius of 500 is clamped to half the 40-point height, which leaves 20 and makes round
        // ends.
        const BezierPath capsule = RoundedRect(Rect(0, 0, 100, 40), 500, curve).path();
        EXPECT_TRUE(fuzzyEqual(capsule.bounds(), Rect(0, 0, 100, 40), 1e-6));
        EXPECT_TRUE(capsule.contains({ 0.5, 20 }));
        EXPECT_TRUE(capsule.contains({ 50, 0.5 }));
        EXPECT_FALSE(capsule.contains({ 3, 3 }));
    }
}

TEST(RoundedRectTest, CircularCornerFollowsTheCircle)
{
    const BezierPath path = RoundedRect(Rect(0, 0, 100, 100), 30).path();
    // On the diagonal the arc lies 30 − 30/√2 from each side.
    const double arc = 30 - 30 / std::numbers::sqrt2;
    EXPECT_TRUE(path.contains({ arc + 0.2, arc + 0.2 }));
    EXPECT_FALSE(path.contains({ arc - 0.2, arc - 0.2 }));
    // A continuous corner of the same radius is a little fuller at the diagonal.
    const BezierPath smooth = RoundedRect(Rect(0, 0, 100, 100), 30, CornerCurve::Continuous).path();
    // (9.4, 9.4) lies about 0.6 inside the circular arc yet outside the continuous one.
    EXPECT_TRUE(path.contains({ 9.4, 9.4 }));
    EXPECT_FALSE(smooth.contains({ 9.4, 9.4 }));
    EXPECT_TRUE(smooth.contains({ 50, 0.3 }));
}

TEST(RoundedRectTest, InsetShrinksTheRadiusToo)
{
    const RoundedRect inner = RoundedRect(Rect(0, 0, 100, 60), 24).insetBy(1.5);
    // Each side moves in by 1.5, so the width becomes 100 − 3 = 97 and the radius becomes 24 −
    // 1.5.
    EXPECT_EQ(inner.rect, Rect(1.5, 1.5, 97, 57));
    EXPECT_DOUBLE_EQ(inner.radius, 22.5);
    // An inset of 2 would bring a radius of 1 down to −1, and the result stops at 0.
    EXPECT_DOUBLE_EQ(RoundedRect(Rect(0, 0, 10, 10), 1).insetBy(2).radius, 0);
}

} // namespace
} // namespace velomi
