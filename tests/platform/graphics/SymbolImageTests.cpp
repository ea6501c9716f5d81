/*
 * Checks that every symbol name the app uses resolves through SymbolTable to an SVG file on disk
 * and loads as an Image, and that ".fill" names map to filled icon files. Unknown or malformed
 * names must yield no image. The rendering tests check that a symbol's size scales with its point
 * size and that a template symbol draws in the layer's tint at the renderer's device scale. They
 * also check that heavier font weights cover more pixels.
 */
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SymbolTable.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Every symbol the app's screens ask for, tab selections (".fill") included.
const char* const kAppSymbols[] = {
    "paperplane",
    "paperplane.fill",
    "text.bubble",
    "text.bubble.fill",
    "gearshape",
    "gearshape.fill",
    "checkmark",
    "xmark",
    "plus",
    "chevron.down",
    "chevron.forward",
    "chevron.backward",
    "bookmark",
    "bookmark.fill",
    "doc.on.doc",
    "arrow.up.forward",
    "arrow.right.to.line",
    "trash",
    "pencil",
    "cart",
    "clock",
    "briefcase",
    "shippingbox",
    "calendar",
    "heart",
    "arrowshape.turn.up.left",
    "map",
    "square.and.arrow.up",
    "globe",
    "shield",
    "questionmark.circle",
    "envelope",
    "info.circle",
    "phone",
    "square.and.pencil",
};

// The first loop stops the whole test at the first listed name with no path. The second loop then
// requires every table entry to resolve, including entries that kAppSymbols does not list.
TEST(SymbolTableTest, EveryAppSymbolHasAnInstalledIcon)
{
    for (const char* name : kAppSymbols) {
        const auto path = SymbolTable::svgPath(QString::fromLatin1(name));
        ASSERT_TRUE(path) << name;
        EXPECT_TRUE(QFileInfo::exists(*path)) << name;
        EXPECT_TRUE(Image::systemNamed(QString::fromLatin1(name)).has_value()) << name;
    }
    // Every entry of the table points at a file that exists.
    for (const auto& entry : SymbolTable::entries())
        EXPECT_TRUE(SymbolTable::svgPath(QString::fromLatin1(entry.symbolName))) << entry.symbolName;
}

TEST(SymbolTableTest, FilledNamesMapToFilledIcons)
{
    struct Case {
        const char* symbol;
        const char* icon;
    };
    // Each case pairs a symbol name with the exact icon file name it must resolve to. "heart.fill"
    // is checked here although the app list has only "heart".
    const Case cases[] = {
        { "paperplane", "send" },
        { "paperplane.fill", "send-fill" },
        { "gearshape.fill", "gear-fill" },
        { "text.bubble.fill", "chat-text-fill" },
        { "bookmark.fill", "bookmark-fill" },
        { "heart.fill", "heart-fill" },
        { "shippingbox", "box-seam" },
        { "square.and.pencil", "pencil-square" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolTable::iconName(QString::fromLatin1(c.symbol)), QString::fromLatin1(c.icon))
            << c.symbol;
}

TEST(SymbolTableTest, UnknownNamesHaveNoImage)
{
    // Covers the empty string, a bare suffix, a doubled suffix, and "xmark.fill", which must fail
    // even though "xmark" itself resolves.
    for (const char* name : { "no.such.symbol", "", ".fill", "checkmark.fill.fill", "xmark.fill" }) {
        EXPECT_FALSE(Image::systemNamed(QString::fromLatin1(name))) << name;
    }
}

TEST(SymbolImageTest, SizeFollowsThePointSize)
{
    const auto small = Image::systemNamed(QStringLiteral("checkmark"), { 12, FontWeight::Bold });
    const auto large = Image::systemNamed(QStringLiteral("checkmark"), { 24, FontWeight::Bold });
    ASSERT_TRUE(small && large);
    EXPECT_TRUE(small->isSymbol());
    EXPECT_TRUE(small->isTemplate());
    // At 12 and 24 points the width must double exactly, and the icons must be square.
    EXPECT_DOUBLE_EQ(large->size().width, 2 * small->size().width);
    EXPECT_DOUBLE_EQ(small->size().width, small->size().height);
    // Reconfiguring to 24 points gives the same size as the Bold 24-point image, so the weight
    // does not change the size.
    EXPECT_EQ(small->withSymbolConfiguration({ 24 }).size(), large->size());
    EXPECT_FALSE(small->withRenderingMode(ImageRenderingMode::Original).isTemplate());
}

TEST(SymbolImageTest, TemplateDrawsInTheTintAtTheDeviceResolution)
{
    const auto symbol = Image::systemNamed(QStringLiteral("paperplane.fill"), { 20 });
    ASSERT_TRUE(symbol);
    auto root = Layer::create();
    root->setFrame(Rect(0, 0, 60, 60));
    auto icon = Layer::create();
    icon->setFrame(Rect(10, 10, 40, 40));
    icon->setContents(*symbol);
    icon->setContentsGravity(ContentsGravity::ResizeAspect);
    icon->setContentsTint(Color::fromRgb255(20, 80, 181));
    root->addSublayer(icon);
    // At scale 2 the 60 by 60 root becomes a 120 by 120 image. The icon layer's frame from 10 to
    // 50 becomes pixels 20 to 100.
    const QImage image = Renderer().renderToImage(*root, { 60, 60 }, 2);

    int painted = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(image.pixel(x, y));
            if (pixel.alpha() == 0)
                continue;
            ++painted;
            // Only the tint's hue, whatever the icon file's own colour is.
            if (pixel.alpha() == 255) {
                ++opaque;
                EXPECT_TRUE(test::colorNear(pixel, QColor(20, 80, 181), 1)) << x << ", " << y;
            }
            // Nothing outside the layer's bounds.
            EXPECT_TRUE(x >= 20 && x < 100 && y >= 20 && y < 100) << x << ", " << y;
        }
    }
    // A filled glyph covers a good part of its square, with solid pixels inside.
    EXPECT_GT(painted, 80 * 80 / 5);
    EXPECT_GT(opaque, painted / 3);
    // Without a tint a template draws black.
    icon->setContentsTint(std::nullopt);
    // Rendered at scale 1 this time. Any single exactly opaque black pixel satisfies the check.
    const QImage black = Renderer().renderToImage(*root, { 60, 60 }, 1);
    bool sawBlack = false;
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            sawBlack |= QColor::fromRgba(black.pixel(x, y)) == QColor(Qt::black);
    EXPECT_TRUE(sawBlack);
}

TEST(SymbolImageTest, HeavierWeightsDrawThickerStrokes)
{
    // Sums each pixel's alpha as a fraction, so a fully opaque pixel adds 1 and a half-transparent
    // one adds 0.5. The symbol is drawn at scale 2 in black.
    auto coverage = [](FontWeight weight) {
        const auto symbol = Image::systemNamed(QStringLiteral("checkmark"), { 24, weight });
        const QImage image = symbol->toQImage(2, Color::black());
        double total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += qAlpha(image.pixel(x, y)) / 255.0;
        return total;
    };
    const double regular = coverage(FontWeight::Regular);
    EXPECT_DOUBLE_EQ(coverage(FontWeight::Light), regular); // the icons have no lighter cut
    // Semibold must cover at least 10% more than Regular, Bold more than Semibold, and Black less
    // than 2.5 times Regular.
    EXPECT_GT(coverage(FontWeight::Semibold), regular * 1.1);
    EXPECT_GT(coverage(FontWeight::Bold), coverage(FontWeight::Semibold));
    EXPECT_LT(coverage(FontWeight::Black), regular * 2.5);
}

} // namespace
} // namespace velomi
