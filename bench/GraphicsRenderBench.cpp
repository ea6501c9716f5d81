// bench-links: velomi_graphics velomi_gui_bench_main
//
// Paints a screen-like layer tree with the toolkit's renderer at scale 2: a paper background
// (gradient, three radial glows, a multiplied noise pattern) under a scrolled column of 300
// cards, each with a shadow, a border, a rounded chip with a symbol, a title, a body and a
// gradient button with its own shadow.
//
//   bench_GraphicsRenderBench --benchmark_min_time=2

#include "platform/graphics/Font.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {
namespace {

constexpr Size kWindow { 390, 844 };
constexpr double kScale = 2;
constexpr int kCards = 300;
constexpr double kCardGap = 16;

const Color kInk = Color::fromRgb255(20, 22, 32);
const Color kSurface = Color::white();

// Every label's layout, made on the label's first paint (as a label lays out on demand) and
// dropped by a cold frame.
std::vector<std::shared_ptr<std::optional<QStaticText>>>& textLayouts()
{
    static std::vector<std::shared_ptr<std::optional<QStaticText>>> layouts;
    return layouts;
}

std::shared_ptr<Layer> makeText(const Rect& frame, const QString& text, const Font& font)
{
    auto label = Layer::create();
    label->setFrame(frame);
    auto layout = textLayouts().emplace_back(std::make_shared<std::optional<QStaticText>>());
    const QFont qfont = font.toQFont();
    label->setOnDraw([layout, text, qfont, width = frame.width()](QPainter& painter, const Rect&) {
        if (!*layout) {
            layout->emplace(text);
            (*layout)->setTextWidth(width);
            (*layout)->prepare(QTransform(), qfont);
        }
        painter.setFont(qfont);
        painter.setPen(QColor(20, 22, 32));
        painter.drawStaticText(QPointF(0, 0), **layout);
    });
    return label;
}

// Drops every font engine and the glyph pictures it keeps: adding or removing a font makes Qt
// forget its resolved fonts. The fonts in use are resolved again here, so a cold frame pays for
// drawing its glyphs afresh, not for reading the font files.
bool dropGlyphCaches()
{
    static int handle = -1;
    if (handle >= 0)
        QFontDatabase::removeApplicationFont(handle);
    handle = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf"));
    if (handle < 0)
        return false;
    for (const Font& font : { Font::system(17, FontWeight::Bold), Font::system(15) })
        (void)QFontMetricsF(font.toQFont()).height();
    return true;
}

std::shared_ptr<Layer> makeCard(int index, double y)
{
    const double bodyHeight = 40 + (index % 3) * 40; // two, four or six lines of body text
    const double height = 72 + bodyHeight + 12 + 42 + 14;
    auto card = Layer::create();
    card->setFrame(Rect(20, y, kWindow.width - 40, height));
    card->setBackgroundColor(kSurface);
    card->setCornerRadius(20);
    card->setBorderWidth(1);
    card->setBorderColor(kInk.withAlpha(0.05));
    card->setShadowColor(kInk);
    card->setShadowOpacity(0.08);
    card->setShadowOffset({ 0, 8 });
    card->setShadowRadius(17);

    auto chip = Layer::create();
    chip->setFrame(Rect(16, 16, 44, 44));
    chip->setCornerRadius(13);
    chip->setBackgroundColor(Color::fromRgb255(228, 236, 253));
    if (auto symbol = Image::systemNamed(QStringLiteral("bookmark.fill"), { 22 }))
        chip->setContents(*symbol);
    chip->setContentsGravity(ContentsGravity::ResizeAspect);
    chip->setContentsTint(Color::fromRgb255(20, 80, 181));
    card->addSublayer(chip);

    card->addSublayer(makeText(
        Rect(72, 24, 260, 22), QStringLiteral("Message %1").arg(index), Font::system(17, FontWeight::Bold)));
    const QString body = QStringLiteral("Hi! I am running about ten minutes late, sorry for the wait.");
    card->addSublayer(makeText(Rect(16, 72, 318, bodyHeight),
        (index % 3 == 0          ? body
                : index % 3 == 1 ? body + body
                                 : body + body + body),
        Font::system(15)));

    auto button = GradientLayer::create();
    button->setFrame(Rect(16, height - 56, 140, 42));
    button->setColors({ Color::fromRgb255(60, 130, 255), Color::fromRgb255(45, 107, 240) });
    button->setCornerRadius(14);
    button->setShadowColor(Color::fromRgb255(20, 80, 181));
    button->setShadowOpacity(0.28);
    button->setShadowOffset({ 0, 8 });
    button->setShadowRadius(9);
    card->addSublayer(button);
    return card;
}

Image makeNoise()
{
    QImage noise(320, 320, QImage::Format_ARGB32_Premultiplied);
    noise.fill(Qt::transparent);
    quint64 x = 0x9E3779B97F4A7C15ull;
    auto step = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    QPainter painter(&noise);
    painter.scale(2, 2);
    for (int row = 0; row < 160; ++row) {
        for (int column = 0; column < 160; ++column) {
            if ((step() & 0xFF) % 5 != 0)
                continue;
            const int grey = int(step() & 0xFF);
            painter.fillRect(QRectF(column, row, 1, 1), QColor(grey, grey, grey, int(0.045 * 255)));
        }
    }
    painter.end();
    return Image::fromQImage(noise, 2);
}

struct Screen {
    std::shared_ptr<Layer> root;
    std::shared_ptr<Layer> scroller;
    double contentHeight = 0;
};

Screen buildScreen()
{
    Screen screen;
    screen.root = Layer::create();
    screen.root->setFrame(Rect({}, kWindow));
    screen.root->setBackgroundColor(Color::fromRgb255(232, 236, 243));

    // The paper background keeps its picture between frames, as the screens' backdrop does.
    auto backdrop = Layer::create();
    backdrop->setFrame(Rect({}, kWindow));
    backdrop->setShouldRasterize(std::getenv("BENCH_NO_RASTERIZE") == nullptr);
    screen.root->addSublayer(backdrop);
    auto paper = GradientLayer::create();
    paper->setFrame(Rect({}, kWindow));
    paper->setColors({ Color::fromRgb255(244, 248, 255), Color::fromRgb255(250, 251, 254),
        Color::fromRgb255(238, 243, 251) });
    paper->setLocations({ 0, 0.52, 1 });
    backdrop->addSublayer(paper);
    const struct {
        Point center;
        double radius;
        Color color;
    } glows[] = {
        { { 0.18, 0.04 }, 0.43, Color::fromRgb255(45, 107, 240, 0.16) },
        { { 0.92, 0.20 }, 0.37, Color::fromRgb255(60, 130, 255, 0.10) },
        { { 0.22, 0.88 }, 0.38, Color::fromRgb255(45, 107, 240, 0.08) },
    };
    for (const auto& glow : glows) {
        auto layer = GradientLayer::create();
        layer->setType(GradientType::Radial);
        layer->setFrame(Rect({}, kWindow));
        layer->setColors({ glow.color, glow.color.withAlpha(0) });
        layer->setLocations({ 0, 1 });
        layer->setStartPoint(glow.center);
        layer->setEndPoint({ glow.center.x + glow.radius, glow.center.y + glow.radius });
        backdrop->addSublayer(layer);
    }
    auto noise = Layer::create();
    noise->setFrame(Rect({}, kWindow));
    noise->setBackgroundPattern(makeNoise());
    noise->setBlendMode(BlendMode::Multiply);
    backdrop->addSublayer(noise);

    screen.scroller = Layer::create();
    screen.scroller->setFrame(Rect({}, kWindow));
    screen.scroller->setMasksToBounds(true);
    screen.root->addSublayer(screen.scroller);
    double y = 20;
    for (int i = 0; i < kCards; ++i) {
        auto card = makeCard(i, y);
        y += card->bounds().height() + kCardGap;
        screen.scroller->addSublayer(card);
    }
    screen.contentHeight = y;
    return screen;
}

// One frame of the screen as a window shows it: the scrolled column clipped to the window.
void BM_RenderScreen(benchmark::State& state)
{
    const Screen screen = buildScreen();
    screen.scroller->setBounds(Rect(0, 1200, kWindow.width, kWindow.height)); // scrolled a little
    Renderer renderer;
    QImage target(
        int(kWindow.width * kScale), int(kWindow.height * kScale), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(kScale);
    for (auto _ : state) {
        QPainter painter(&target);
        renderer.render(*screen.root, painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["shadowCacheSize"] = double(renderer.shadowCacheSize());
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMillisecond);

// The same frame with every cache emptied first (the renderer's, the labels' layouts and the
// glyph pictures): the cost of the first paint.
void BM_RenderScreenCold(benchmark::State& state)
{
    const Screen screen = buildScreen();
    screen.scroller->setBounds(Rect(0, 1200, kWindow.width, kWindow.height));
    Renderer renderer;
    QImage target(
        int(kWindow.width * kScale), int(kWindow.height * kScale), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(kScale);
    for (auto _ : state) {
        state.PauseTiming();
        if (!dropGlyphCaches()) {
            state.SkipWithError("no font to add and remove");
            break;
        }
        for (auto& layout : textLayouts())
            layout->reset();
        state.ResumeTiming();
        renderer.clearCaches();
        QPainter painter(&target);
        renderer.render(*screen.root, painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RenderScreenCold)->Unit(benchmark::kMillisecond);

// Frames of a scroll through the column: every frame moves the content, cards come and go.
void BM_RenderScrolling(benchmark::State& state)
{
    const Screen screen = buildScreen();
    Renderer renderer;
    QImage target(
        int(kWindow.width * kScale), int(kWindow.height * kScale), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(kScale);
    double offset = 0;
    for (auto _ : state) {
        offset += 37;
        if (offset > screen.contentHeight - kWindow.height)
            offset = 0;
        screen.scroller->setBounds(Rect(0, offset, kWindow.width, kWindow.height));
        QPainter painter(&target);
        renderer.render(*screen.root, painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["shadowCacheSize"] = double(renderer.shadowCacheSize());
}
BENCHMARK(BM_RenderScrolling)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi
