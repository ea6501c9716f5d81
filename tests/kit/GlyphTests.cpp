/*
 * Tests GlyphFit and the channel glyph drawings. GlyphFit places a square 24-point glyph box into
 * a rectangle: it scales uniformly by the smaller side, centres along the longer side, and gives
 * no fit when a side is zero or negative. The stroke width scales with the glyph. Each
 * ChannelGlyph's path data must parse inside the 24 box, with paint mode and the letter B set by
 * kind. The WhatsApp mark's shape is probed by point containment.
 */
#include "kit/ChannelGlyph.h"
#include "kit/GlyphFit.h"
#include "kit/SVGPath.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(GlyphFit, ScalesToTheSmallerSideAndCentres)
{
    // For 44 × 30 the scale is 30 / 24 = 1.25, so the glyph is 30 wide and offset by (44 − 30) / 2
    // = 7; the far corner maps to 7 + 30 = 37, 30.
    const auto fit = GlyphFit::fitting({ 44, 30 }, 24);
    ASSERT_TRUE(fit);
    EXPECT_DOUBLE_EQ(fit->scale, 1.25);
    EXPECT_EQ(fit->transform.map(Point { 0, 0 }), (Point { 7, 0 }));
    EXPECT_EQ(fit->transform.map(Point { 24, 24 }), (Point { 37, 30 }));

    // For 14 × 20 the scale is 14 / 24 and the glyph is centred vertically; the box centre 12,12
    // maps to the rectangle's centre, 7,10.
    const auto tall = GlyphFit::fitting({ 14, 20 }, 24);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->transform.map(Point { 12, 12 }), (Point { 7, 10 }));
}

TEST(GlyphFit, NothingToFitWithoutASide)
{
    // A zero or negative side yields no fit at all rather than a zero scale.
    EXPECT_FALSE(GlyphFit::fitting({ 0, 30 }, 24));
    EXPECT_FALSE(GlyphFit::fitting({ 30, -1 }, 24));
}

TEST(GlyphFit, StrokeWidthScalesWithTheGlyph)
{
    const auto fit = GlyphFit::fitting({ 14, 14 }, 24);
    ASSERT_TRUE(fit);
    // A stroke of 2 in box units becomes 2 × 14 / 24, about 1.17 points; a filled glyph has no
    // line width.
    EXPECT_NEAR(fit->lineWidth(VectorIconMode::stroke(2.0)), 2.0 * 14 / 24, 1e-12);
    EXPECT_EQ(fit->lineWidth(VectorIconMode::fill()), 0);
}

TEST(ChannelGlyph, EveryGlyphParsesIntoTheViewBox)
{
    // SCOPED_TRACE prints the glyph's enum value, so a failure names the kind that broke.
    for (ChannelGlyph glyph :
        { ChannelGlyph::whatsapp, ChannelGlyph::chat, ChannelGlyph::whatsappBusiness, ChannelGlyph::sms }) {
        SCOPED_TRACE(int(glyph));
        const BezierPath path = SVGPath::parse(channelGlyphDrawing(glyph).pathData);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(path.elements().front().type, PathElementType::MoveTo);
        const Rect bounds = path.bounds();
        EXPECT_GE(bounds.minX(), 0);
        EXPECT_GE(bounds.minY(), 0);
        EXPECT_LE(bounds.maxX(), 24);
        EXPECT_LE(bounds.maxY(), 24);
        // Wider than half the 24-point box.
        EXPECT_GT(bounds.width(), 12) << "the glyph fills most of its box";
    }
}

TEST(ChannelGlyph, PaintAndLetterFollowTheKind)
{
    EXPECT_EQ(channelGlyphDrawing(ChannelGlyph::whatsapp).mode, VectorIconMode::fill());
    EXPECT_EQ(channelGlyphDrawing(ChannelGlyph::whatsappBusiness).mode, VectorIconMode::fill());
    EXPECT_EQ(channelGlyphDrawing(ChannelGlyph::chat).mode, VectorIconMode::stroke(1.8));
    EXPECT_EQ(channelGlyphDrawing(ChannelGlyph::sms).mode, VectorIconMode::stroke(1.8));
    EXPECT_TRUE(channelGlyphDrawing(ChannelGlyph::whatsappBusiness).showsLetterB);
    EXPECT_FALSE(channelGlyphDrawing(ChannelGlyph::whatsapp).showsLetterB);
    EXPECT_EQ(int(ChannelGlyph::whatsappBusiness), 2);
    EXPECT_EQ(int(ChannelGlyph::sms), 3);
}

TEST(ChannelGlyph, WhatsappMarkIsARingWithAHandsetInside)
{
    const BezierPath mark = SVGPath::parse(channelGlyphDrawing(ChannelGlyph::whatsapp).pathData);
    const BezierPath bubble = SVGPath::parse(channelGlyphDrawing(ChannelGlyph::whatsappBusiness).pathData);
    // The outer contour is the Business bubble's.
    EXPECT_TRUE(fuzzyEqual(mark.bounds(), bubble.bounds(), 1e-9));
    EXPECT_TRUE(mark.contains({ 12, 2.8 })) << "ring";
    EXPECT_TRUE(mark.contains({ 2.6, 21 })) << "tail";
    // Points inside the ring are outside the path, so the filled outer contour has an open hole.
    EXPECT_FALSE(mark.contains({ 12, 5 })) << "open inside the ring";
    EXPECT_FALSE(mark.contains({ 16, 9 })) << "open inside the ring";
    // The earpiece and mouthpiece are filled parts inside that open ring.
    EXPECT_TRUE(mark.contains({ 8, 9.5 })) << "earpiece";
    EXPECT_TRUE(mark.contains({ 15.5, 15.5 })) << "mouthpiece";
}

} // namespace
} // namespace velomi
