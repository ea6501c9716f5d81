/*
 * Draws the paper backdrop as a stack of layers on the view's own layer: a three-stop vertical
 * gradient, one radial gradient layer per glow, and a noise pattern multiplied over them. The
 * constructor builds and styles every layer and turns on rasterization under a key derived from
 * all drawing inputs. layoutSubviews only resizes the layers to the bounds. installPaperBackground
 * inserts a paper view behind a host's subviews and pins it to the host's edges.
 */
#include "kit/PaperBackgroundView.h"

#include "kit/PaperNoise.h"
#include "kit/Theme.h"
#include "platform/graphics/GradientLayer.h"

namespace velomi {

namespace {

// Glow centres and radii are fractions of the view's size; the colours are theme accents at low
// alpha.
std::vector<PaperBackgroundView::Glow> paperGlows()
{
    return {
        { { 0.18, 0.04 }, 0.43, Theme::accent().withAlpha(0.16) },
        { { 0.92, 0.20 }, 0.37, Theme::accentBright().withAlpha(0.10) },
        { { 0.22, 0.88 }, 0.38, Theme::accent().withAlpha(0.08) },
    };
}

// Where paperMid sits on the vertical gradient, 52% of the way down.
constexpr double kMidStop = 0.52;

// Everything the paper draws, so that its picture can be kept on disk between launches.
QByteArray pictureKey(const std::vector<PaperBackgroundView::Glow>& glows, const Image& noise)
{
    // The key holds the raw bytes of 38 doubles: five constants including the noise image's scale,
    // three colours of four channels each, and seven numbers per glow. With 8-byte doubles that is
    // 304 bytes after the 5-byte prefix. A different screen scale or any changed colour gives a
    // different key.
    std::vector<double> numbers { kMidStop, noise.scale(), double(PaperNoise::kSeed),
        double(PaperNoise::kSide), PaperNoise::kDotAlpha };
    const auto addColor = [&numbers](const Color& color) {
        numbers.insert(numbers.end(), { color.red(), color.green(), color.blue(), color.alpha() });
    };
    for (const Color& color : { Theme::paperTop(), Theme::paperMid(), Theme::paperBottom() })
        addColor(color);
    for (const auto& glow : glows) {
        numbers.insert(numbers.end(), { glow.center.x, glow.center.y, glow.radius });
        addColor(glow.color);
    }
    return QByteArray("paper")
        + QByteArray(
            reinterpret_cast<const char*>(numbers.data()), qsizetype(numbers.size() * sizeof(double)));
}

} // namespace

std::shared_ptr<PaperBackgroundView> PaperBackgroundView::create(const Rect& frame)
{
    std::shared_ptr<PaperBackgroundView> view(new PaperBackgroundView());
    view->setFrame(frame);
    return view;
}

const Image& PaperBackgroundView::noiseImage()
{
    return PaperNoise::image();
}

PaperBackgroundView::PaperBackgroundView()
    : baseGradient(GradientLayer::create())
    , noiseLayer(Layer::create())
    , m_glows(paperGlows())
{
    // One gradient layer per glow, so the two loops share indices.
    for (std::size_t i = 0; i < m_glows.size(); ++i)
        m_glowLayers.push_back(GradientLayer::create());

    setUserInteractionEnabled(false);
    setBackgroundColor(Theme::paperMid());
    // Five full-size layers, one multiplied: drawn once per size, then copied.
    layer()->setShouldRasterize(true);
    layer()->setRasterizationKey(pictureKey(m_glows, noiseImage()));

    baseGradient->setColors({ Theme::paperTop(), Theme::paperMid(), Theme::paperBottom() });
    baseGradient->setLocations({ 0, kMidStop, 1 });
    baseGradient->setStartPoint({ 0.5, 0 });
    baseGradient->setEndPoint({ 0.5, 1 });
    layer()->addSublayer(baseGradient);

    for (std::size_t i = 0; i < m_glows.size(); ++i) {
        const Glow& glow = m_glows[i];
        const auto& glowLayer = m_glowLayers[i];
        glowLayer->setType(GradientType::Radial);
        // Each glow fades from its colour to the same colour at zero alpha, reached at the end
        // point, which lies one radius away on each axis.
        glowLayer->setColors({ glow.color, glow.color.withAlpha(0) });
        glowLayer->setLocations({ 0, 1 });
        glowLayer->setStartPoint(glow.center);
        glowLayer->setEndPoint({ glow.center.x + glow.radius, glow.center.y + glow.radius });
        layer()->addSublayer(glowLayer);
    }

    // Added last, so the grain multiplies over the gradient and the glows.
    noiseLayer->setBackgroundPattern(noiseImage());
    noiseLayer->setBlendMode(BlendMode::Multiply);
    layer()->addSublayer(noiseLayer);
}

void PaperBackgroundView::layoutSubviews()
{
    View::layoutSubviews();
    // Layers never animate on their own here, so a resize simply sets the new frames.
    const Rect area = bounds();
    baseGradient->setFrame(area);
    for (const auto& glowLayer : m_glowLayers)
        glowLayer->setFrame(area);
    noiseLayer->setFrame(area);
}

std::shared_ptr<PaperBackgroundView> installPaperBackground(View& host)
{
    auto paper = PaperBackgroundView::create();
    paper->setPinnedToFrame(false);
    // Index 0 puts the paper beneath every existing subview of the host.
    host.insertSubview(paper, 0);
    LayoutConstraint::activate({
        paper->topAnchor().equalTo(host.topAnchor()),
        paper->bottomAnchor().equalTo(host.bottomAnchor()),
        paper->leadingAnchor().equalTo(host.leadingAnchor()),
        paper->trailingAnchor().equalTo(host.trailingAnchor()),
    });
    return paper;
}

} // namespace velomi
