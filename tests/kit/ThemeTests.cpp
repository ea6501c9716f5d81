/*
 * Checks the shared theme. Each palette colour must hold exact n/255 components and stay one
 * object for the life of the process. Font faces are chosen by weight, and the app font falls back
 * to the system font when the faces are absent. Title fonts scale with the content size category.
 * The signal gradient is a single named layer at the bottom of a host's sublayers, which later
 * calls reconfigure in place.
 */
#include "kit/Theme.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// One palette entry: a label for the failure trace, the accessor under test, and its expected
// 0–255 channels and 0–1 alpha.
struct PaletteCase {
    const char* name;
    const Color& (*color)();
    int red, green, blue;
    double alpha;
};

TEST(Theme, PaletteComponentsAreExactlyNOver255)
{
    // Some rows deliberately repeat values, such as sheetBackground and paperMid, so identity is
    // checked separately below.
    const PaletteCase cases[] = {
        { "canvas", Theme::canvas, 232, 236, 243, 1 },
        { "sheetBackground", Theme::sheetBackground, 250, 251, 254, 1 },
        { "surface", Theme::surface, 255, 255, 255, 1 },
        { "ink", Theme::ink, 20, 22, 32, 1 },
        { "inkSecondary", Theme::inkSecondary, 53, 58, 71, 1 },
        { "textSecondary", Theme::textSecondary, 108, 114, 130, 1 },
        { "textTertiary", Theme::textTertiary, 157, 163, 178, 1 },
        { "hairline", Theme::hairline, 20, 22, 32, 0.08 },
        { "cardBorder", Theme::cardBorder, 20, 22, 32, 0.05 },
        { "accent", Theme::accent, 45, 107, 240, 1 },
        { "accentStrong", Theme::accentStrong, 20, 80, 181, 1 },
        { "accentSoft", Theme::accentSoft, 228, 236, 253, 1 },
        { "accentBright", Theme::accentBright, 60, 130, 255, 1 },
        { "businessTint", Theme::businessTint, 14, 140, 122, 1 },
        { "businessChip", Theme::businessChip, 224, 242, 239, 1 },
        { "smsTint", Theme::smsTint, 107, 114, 128, 1 },
        { "smsChip", Theme::smsChip, 236, 237, 239, 1 },
        { "danger", Theme::danger, 229, 72, 77, 1 },
        { "whatsappChip", Theme::whatsappChip, 228, 246, 236, 1 },
        { "whatsappTint", Theme::whatsappTint, 11, 124, 68, 1 },
        { "paperTop", Theme::paperTop, 244, 248, 255, 1 },
        { "paperMid", Theme::paperMid, 250, 251, 254, 1 },
        { "paperBottom", Theme::paperBottom, 238, 243, 251, 1 },
        { "badgeTop", Theme::badgeTop, 45, 91, 255, 1 },
        { "badgeBottom", Theme::badgeBottom, 0, 163, 255, 1 },
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Color& color = c.color();
        // Exact equality on doubles: a channel stored as a rounded decimal instead of n / 255.0
        // (for canvas, 232 / 255.0) would fail.
        EXPECT_EQ(color.red(), c.red / 255.0);
        EXPECT_EQ(color.green(), c.green / 255.0);
        EXPECT_EQ(color.blue(), c.blue / 255.0);
        EXPECT_EQ(color.alpha(), c.alpha);
        // One shared object for the life of the process.
        EXPECT_EQ(&c.color(), &color);
    }
    // Equal values are still separate members.
    EXPECT_NE(&Theme::sheetBackground(), &Theme::paperMid());
}

TEST(Theme, FaceFollowsTheWeight)
{
    // Every weight is mapped: the lighter four share Regular, and Heavy and Black share Bold.
    const struct {
        FontWeight weight;
        const char* face;
    } cases[] = {
        { FontWeight::UltraLight, "GoogleSans-Regular" },
        { FontWeight::Thin, "GoogleSans-Regular" },
        { FontWeight::Light, "GoogleSans-Regular" },
        { FontWeight::Regular, "GoogleSans-Regular" },
        { FontWeight::Medium, "GoogleSans-Medium" },
        { FontWeight::Semibold, "GoogleSans-SemiBold" },
        { FontWeight::Bold, "GoogleSans-Bold" },
        { FontWeight::Heavy, "GoogleSans-Bold" },
        { FontWeight::Black, "GoogleSans-Bold" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Theme::faceName(c.weight), QString::fromLatin1(c.face)) << int(c.weight);
}

TEST(ThemeFonts, WithoutTheAppFacesFallsBackToTheSystemFontAtTheAskedSizeAndWeight)
{
    // Everything below only holds for the fallback path, so the test stops if the face can be
    // loaded in this environment.
    ASSERT_FALSE(Font::named(QStringLiteral("GoogleSans-SemiBold"), 13.5))
        << "the app faces are not shipped here";
    EXPECT_EQ(Theme::font(13.5, FontWeight::Semibold), Font::system(13.5, FontWeight::Semibold));
    EXPECT_EQ(Theme::font(15, FontWeight::Black), Font::system(15, FontWeight::Black));
    // With no weight given, Theme::font uses Regular.
    EXPECT_EQ(Theme::font(15), Font::system(15, FontWeight::Regular));
}

TEST(ThemeFonts, TitleFontsScaleWithTheirTextStyleWhileFontKeepsItsSize)
{
    // At the default content size, the screen and sheet titles are bold at 23 and 21 points.
    EXPECT_EQ(Theme::screenTitleFont(), Font::system(23, FontWeight::Bold));
    EXPECT_EQ(Theme::sheetTitleFont(), Font::system(21, FontWeight::Bold));

    const auto xxxl = ContentSizeCategory::ExtraExtraExtraLarge;
    const double title2 = FontMetrics(TextStyle::Title2, xxxl).scaleFactor();
    const double title3 = FontMetrics(TextStyle::Title3, xxxl).scaleFactor();
    // These guards make sure the category really enlarges text and that Title2 and Title3 differ,
    // so the checks can tell which style each title follows.
    ASSERT_GT(title2, 1);
    ASSERT_NE(title2, title3);
    // The screen title scales by Title2 and the sheet title by Title3, with the base size
    // multiplied by that style's factor.
    EXPECT_DOUBLE_EQ(Theme::screenTitleFont(xxxl).pointSize(), 23 * title2);
    EXPECT_DOUBLE_EQ(Theme::sheetTitleFont(xxxl).pointSize(), 21 * title3);
    EXPECT_EQ(Theme::screenTitleFont(xxxl).weight(), FontWeight::Bold);
    // The plain font accessor ignores content size and keeps the asked 15 points.
    EXPECT_EQ(Theme::font(15, FontWeight::Bold).pointSize(), 15);
}

TEST(ThemeSignalGradient, OneLayerUnderEverythingFollowingTheLastCall)
{
    auto host = Layer::create();
    auto existing = Layer::create();
    host->addSublayer(existing);

    // The second call, at 120×50 with radius 25, must win over the first at 100×40 with radius 14.
    Theme::applySignalGradient(*host, { 0, 0, 100, 40 }, 14);
    Theme::applySignalGradient(*host, { 0, 0, 120, 50 }, 25);

    // Two sublayers means the gradient was reused, not added twice, and it sits in front of the
    // existing layer's index.
    ASSERT_EQ(host->sublayers().size(), 2u);
    auto gradient = std::dynamic_pointer_cast<GradientLayer>(host->sublayers().front());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->name(), QStringLiteral("signalGradient"));
    EXPECT_EQ(gradient->type(), GradientType::Axial);
    EXPECT_EQ(gradient->colors(), (std::vector<Color> { Theme::accentBright(), Theme::accent() }));
    // The gradient runs vertically from accentBright at (0.5, 0) to accent at (0.5, 1).
    EXPECT_EQ(gradient->startPoint(), (Point { 0.5, 0 }));
    EXPECT_EQ(gradient->endPoint(), (Point { 0.5, 1 }));
    EXPECT_EQ(gradient->frame(), (Rect { 0, 0, 120, 50 }));
    EXPECT_EQ(gradient->cornerRadius(), 25);
    EXPECT_EQ(host->sublayers().back(), existing);
}

// Reapplying must not move the found gradient back to index 0, even after a caller inserted a
// layer beneath it.
TEST(ThemeSignalGradient, AReusedLayerStaysWhereItIs)
{
    auto host = Layer::create();
    Theme::applySignalGradient(*host, { 0, 0, 10, 10 }, 2);
    auto gradient = host->sublayers().front();
    auto later = Layer::create();
    host->insertSublayer(later, 0); // something a caller put beneath afterwards
    Theme::applySignalGradient(*host, { 0, 0, 20, 20 }, 3);
    ASSERT_EQ(host->sublayers().size(), 2u);
    EXPECT_EQ(host->sublayers()[1], gradient);
}

} // namespace
} // namespace velomi
