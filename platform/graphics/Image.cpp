/*
 * Implements a shared-data image value. A bitmap holds a premultiplied QImage and its pixels per
 * point. A symbol holds an SVG path from the symbol table plus a configuration. Data is never
 * changed once wrapped: each with* method copies it into a new shared block, so earlier copies
 * keep their look. draw sends plain bitmaps straight to the painter. It rasterises symbols and
 * templates at the device pixel size through ImageRaster's process-wide cache, and toQImage reuses
 * draw on an offscreen buffer.
 */
#include "platform/graphics/Image.h"

#include "platform/graphics/ImageRaster.h"
#include "platform/graphics/SymbolTable.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace velomi {

namespace {

// A symbol image is a square this many points wide per point of its configured size, so a
// 17-point symbol sits with the visual weight of 17-point text.
constexpr double kSymbolSidePerPoint = 1.2;

// How far a symbol's strokes spread at each weight, ultralight to black, as a fraction of its
// side: about the step between two weights of a text face. Up to regular, as the icon set draws.
constexpr auto kBoldness = std::to_array<double>({ 0, 0, 0, 0, 0.008, 0.014, 0.02, 0.026, 0.032 });
// This keeps one entry per weight value up to Black, so the kBoldness lookup in draw stays in
// range.
static_assert(kBoldness.size() == std::size_t(FontWeight::Black) + 1);

double scaleFromFileName(const QString& path)
{
    static const QRegularExpression suffix(QStringLiteral("@([23])x$"));
    const auto match = suffix.match(QFileInfo(path).completeBaseName());
    return match.hasMatch() ? match.captured(1).toDouble() : 1.0;
}

} // namespace

struct Image::Data {
    // Stays empty for symbols. For bitmaps it carries scale as its device pixel ratio.
    QImage bitmap;
    double scale = 1;
    // Non-empty exactly when the image is a symbol; isSymbol tests this.
    QString svgPath;
    SymbolConfiguration config;
    ImageRenderingMode mode = ImageRenderingMode::Automatic;
    // Set by withTintColor. In Automatic mode its presence alone makes a bitmap a template.
    std::optional<Color> tint;
};

std::optional<Image> Image::fromFile(const QString& path, double scale)
{
    QImage image(path);
    if (image.isNull())
        return std::nullopt;
    return fromQImage(image, scale > 0 ? scale : scaleFromFileName(path));
}

Image Image::fromQImage(const QImage& image, double scale)
{
    if (image.isNull() || scale <= 0)
        return {};
    auto data = std::make_shared<Data>();
    // Converting here gives draw and the tint path one pixel format. The device pixel ratio lets
    // Qt treat the bitmap as its point size.
    data->bitmap = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->bitmap.setDevicePixelRatio(scale);
    data->scale = scale;
    return Image(std::move(data));
}

std::optional<Image> Image::systemNamed(const QString& name, const SymbolConfiguration& config)
{
    const auto path = SymbolTable::svgPath(name);
    if (!path)
        return std::nullopt;
    auto data = std::make_shared<Data>();
    data->svgPath = *path;
    data->config = config;
    return Image(std::move(data));
}

Size Image::size() const
{
    if (!m_data)
        return {};
    if (isSymbol()) {
        // A symbol is square: at the default 17 points its side is 17 × 1.2 = 20.4 points.
        const double side = m_data->config.pointSize * kSymbolSidePerPoint;
        return { side, side };
    }
    // Points are pixels over scale, so a 64×64 bitmap at scale 2 is 32×32 points.
    return { m_data->bitmap.width() / m_data->scale, m_data->bitmap.height() / m_data->scale };
}

double Image::scale() const
{
    return m_data ? m_data->scale : 1;
}

bool Image::isSymbol() const
{
    return m_data && !m_data->svgPath.isEmpty();
}

SymbolConfiguration Image::symbolConfiguration() const
{
    return m_data ? m_data->config : SymbolConfiguration {};
}

bool Image::isTemplate() const
{
    if (!m_data)
        return false;
    switch (m_data->mode) {
    case ImageRenderingMode::Template:
        return true;
    case ImageRenderingMode::Original:
        return false;
    case ImageRenderingMode::Automatic:
        return isSymbol() || m_data->tint.has_value();
    }
    return false;
}

std::optional<Color> Image::tintColor() const
{
    return m_data ? m_data->tint : std::nullopt;
}

Image Image::withRenderingMode(ImageRenderingMode mode) const
{
    if (!m_data)
        return {};
    // Copies the whole Data into a new block, so images sharing the old block keep their mode and
    // identity() changes.
    auto data = std::make_shared<Data>(*m_data);
    data->mode = mode;
    return Image(std::move(data));
}

Image Image::withSymbolConfiguration(const SymbolConfiguration& config) const
{
    // Bitmaps and null images come back with the same shared data and identity.
    if (!isSymbol())
        return *this;
    auto data = std::make_shared<Data>(*m_data);
    data->config = config;
    return Image(std::move(data));
}

Image Image::withTintColor(const Color& color) const
{
    if (!m_data)
        return {};
    auto data = std::make_shared<Data>(*m_data);
    data->tint = color;
    // Original would ignore the tint, so it becomes Template. Automatic already resolves to a
    // template once a tint is set.
    if (data->mode == ImageRenderingMode::Original)
        data->mode = ImageRenderingMode::Template;
    return Image(std::move(data));
}

QImage Image::bitmap() const
{
    return m_data && !isSymbol() ? m_data->bitmap : QImage();
}

void Image::draw(QPainter& painter, const Rect& target, std::optional<Color> tint) const
{
    if (!m_data || target.isEmpty())
        return;
    const bool asTemplate = isTemplate();
    // The argument comes first, then the image's own tint, then black.
    const Color color = tint.value_or(m_data->tint.value_or(Color::black()));
    if (!isSymbol() && !asTemplate) {
        painter.drawImage(target.toQRectF(), m_data->bitmap);
        return;
    }
    // Rasterise at the pixel size the target covers on the device, so symbols stay sharp.
    const QTransform device = painter.deviceTransform();
    // These are the device lengths of the unit x and y vectors, which hold under rotation. A
    // 20-point target at device scale 2 rasterises at 40 pixels.
    const double sx = std::hypot(device.m11(), device.m12());
    const double sy = std::hypot(device.m21(), device.m22());
    // Rounded to whole pixels and at least 1 on each side, so a tiny target still gets a valid
    // raster.
    const QSize pixels(std::max(1, int(std::lround(target.width() * sx))),
        std::max(1, int(std::lround(target.height() * sy))));
    const QImage raster = isSymbol()
        ? detail::ImageRaster::symbol(m_data->svgPath, pixels,
            asTemplate ? std::optional(color) : std::nullopt, kBoldness[std::size_t(m_data->config.weight)])
        : detail::ImageRaster::tinted(m_data->bitmap, m_data.get(), color);
    painter.drawImage(target.toQRectF(), raster);
}

QImage Image::toQImage(double scale, std::optional<Color> tint) const
{
    if (!m_data || scale <= 0)
        return {};
    const Size points = size();
    // Each side is the point size times scale, rounded up and at least 1. The device pixel ratio
    // then lets draw work in points.
    QImage image(std::max(1, int(std::ceil(points.width * scale))),
        std::max(1, int(std::ceil(points.height * scale))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, Rect({}, points), tint);
    return image;
}

} // namespace velomi
