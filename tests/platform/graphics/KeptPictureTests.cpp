// Frames painted the way a window paints them (only the damage, with the pictures the renderer
// keeps between frames) must equal a full repaint by a renderer that never painted before: a
// fading toast over a frosted bar, a sheet sliding over a dimmed screen, and changes beneath
// both while they are on screen.
#include "tests/platform/graphics/DamagePaintingHost.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::differingPixels;

constexpr double kScale = 2;
constexpr Size kSize { 200, 300 };

std::shared_ptr<Layer> addLayer(Layer& parent, const Rect& frame, std::optional<Color> background)
{
    auto layer = Layer::create();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    parent.addSublayer(layer);
    return layer;
}

// Paints the damage and compares the whole canvas with a fresh full repaint.
class Host {
public:
    explicit Host(Layer& root)
        : m_host(root, kSize, kScale, QImage::Format_ARGB32_Premultiplied)
    {
    }
    void frameMatchesFullRepaint(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(m_host.paintDamageAndCompare(), 0);
    }
    void frame() { m_host.paintDamage(); }

private:
    test::DamagePaintingHost m_host;
};

struct Screen {
    std::shared_ptr<Layer> root = Layer::create();
    std::shared_ptr<Layer> stripe;
    std::shared_ptr<Layer> bar;
    std::shared_ptr<Layer> toast;

    Screen()
    {
        root->setFrame(Rect(0, 0, kSize.width, kSize.height));
        root->setBackgroundColor(Color::white());
        for (int i = 0; i < 6; ++i)
            addLayer(*root, Rect(10 + i * 30, 20, 20, 270), Color::fromRgb255(40 * i, 120, 200 - 30 * i));
        stripe = addLayer(*root, Rect(0, 230, 200, 14), Color::fromRgb255(220, 40, 40));
        bar = addLayer(*root, Rect(10, 250, 180, 40), Color::fromRgb255(255, 255, 255, 0.6));
        bar->setCornerRadius(20);
        bar->setMasksToBounds(true);
        bar->setBackdropBlurRadius(8);
        addLayer(*bar, Rect(20, 10, 20, 20), Color::fromRgb255(30, 30, 30));
        toast = addLayer(*root, Rect(30, 200, 140, 36), Color::fromRgb255(250, 250, 250));
        toast->setCornerRadius(18);
        toast->setShadowOpacity(0.3);
        toast->setShadowRadius(12);
        toast->setShadowOffset({ 0, 8 });
        addLayer(*toast, Rect(10, 8, 20, 20), Color::fromRgb255(0, 150, 0));
    }
};

TEST(KeptPictures, AToastFadingOverAFrostedBarMatchesAFullRepaint)
{
    for (const bool keepsPictureBelow : { false, true }) {
        SCOPED_TRACE(keepsPictureBelow ? "keeping the picture below" : "painting all beneath");
        Screen screen;
        screen.toast->setKeepsPictureBelow(keepsPictureBelow);
        Host host(*screen.root);
        host.frameMatchesFullRepaint("first frame");
        for (const double alpha : { 0.9, 0.6, 0.3, 0.6 })
            screen.toast->setOpacity(alpha), host.frameMatchesFullRepaint("toast fades");
        screen.stripe->setBackgroundColor(Color::fromRgb255(40, 40, 220));
        host.frameMatchesFullRepaint("the bar's backdrop changes");
        screen.toast->setOpacity(0.2);
        host.frameMatchesFullRepaint("toast fades over the new backdrop");
        screen.toast->setPosition({ 100, 230 });
        host.frameMatchesFullRepaint("toast moves onto the bar");
    }
}

// A host repaints whole points, a little more than the toast's own pixels at scale 2; the kept
// picture must cover that too, or every frame paints the screen beneath again.
TEST(KeptPictures, AToastKeepingThePictureBelowFadesWithoutPaintingWhatLiesBeneath)
{
    Screen screen;
    screen.toast->setKeepsPictureBelow(true);
    screen.toast->setPosition({ 100.3, 240.7 });
    int beneathPainted = 0;
    screen.stripe->setOnDraw([&](QPainter&, const Rect&) { ++beneathPainted; });
    Host host(*screen.root);
    host.frameMatchesFullRepaint("first frame");
    screen.toast->setOpacity(0.9);
    host.frameMatchesFullRepaint("the fade begins");
    beneathPainted = 0;
    for (const double alpha : { 0.8, 0.6, 0.3 })
        screen.toast->setOpacity(alpha), host.frame();
    EXPECT_EQ(beneathPainted, 0);
    host.frameMatchesFullRepaint("after the fade");
}

TEST(KeptPictures, ASheetSlidingOverADimmedScreenMatchesAFullRepaint)
{
    Screen screen;
    Host host(*screen.root);
    host.frameMatchesFullRepaint("first frame");
    auto dimming = addLayer(*screen.root, Rect(0, 0, kSize.width, kSize.height), Color(0, 0, 0, 0.4));
    dimming->setKeepsPictureBelow(true);
    dimming->setOpacity(0);
    auto sheet = addLayer(*screen.root, Rect(0, 40, kSize.width, 260), Color::white());
    sheet->setCornerRadius(12);
    sheet->setMaskedCorners(RectCorners::top());
    sheet->setMasksToBounds(true);
    addLayer(*sheet, Rect(20, 20, 120, 16), Color::fromRgb255(10, 10, 10));
    const auto slide = [&](double progress) {
        dimming->setOpacity(progress);
        sheet->setTransform(AffineTransform::translation(0, (1 - progress) * 260.3));
    };
    for (const double progress : { 0.0, 0.13, 0.37, 0.52, 0.71 })
        slide(progress), host.frameMatchesFullRepaint("sheet slides up");
    screen.stripe->setBackgroundColor(Color::fromRgb255(40, 220, 40));
    host.frameMatchesFullRepaint("the screen beneath changes");
    for (const double progress : { 0.83, 0.94, 1.0, 0.5 })
        slide(progress), host.frameMatchesFullRepaint("sheet slides on");
    screen.toast->removeFromSuperlayer();
    slide(0.3);
    host.frameMatchesFullRepaint("a layer beneath goes");
    dimming->removeFromSuperlayer();
    sheet->removeFromSuperlayer();
    host.frameMatchesFullRepaint("sheet gone");
}

// A region repainted over itself must come out as it was, up to its very edge: a rectangle
// filled under a clip once left the last pixel inside a shade short of full cover.
TEST(KeptPictures, RepaintingARegionLeavesNoSeamAtItsEdge)
{
    Screen screen;
    const QImage full = Renderer().renderToImage(*screen.root, kSize, kScale);
    // Clear of the frosted bar, whose repaint must include all it reads.
    for (const QRect& points : { QRect(10, 188, 180, 52), QRect(0, 0, 101, 233), QRect(33, 5, 7, 240) }) {
        SCOPED_TRACE(points.x());
        QImage canvas = full.copy();
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            painter.setClipRegion(QRegion(points));
            Renderer().render(*screen.root, painter);
        }
        const QRect pixels(points.topLeft() * int(kScale), points.size() * int(kScale));
        EXPECT_EQ(differingPixels(canvas.copy(pixels), full.copy(pixels)), 0);
    }
}

} // namespace
} // namespace velomi
