#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

namespace velomi {

enum class ImageRenderingMode {
    Automatic, // symbols draw as templates, bitmaps as they are
    Original,
    Template, // only the alpha counts; drawn in a tint colour
};

// How a symbol image is sized and how heavy its strokes are. The icon set draws at the regular
// weight; medium to black thicken it, lighter weights draw as regular.
struct SymbolConfiguration {
    double pointSize = 17;
    FontWeight weight = FontWeight::Regular;

    friend bool operator==(const SymbolConfiguration&, const SymbolConfiguration&) = default;
};

// An immutable picture with a size in points: a bitmap with a scale (pixels per point), or a
// symbol that is drawn from its vector source at whatever resolution the target has. Copies share
// their data. A default-constructed Image is null and draws nothing.
class Image {
public:
    Image() = default;

    // Loads a file or Qt resource (":/..."). A scale of 0 reads "@2x"/"@3x" from the file name,
    // else 1. Nothing when the file is missing or cannot be decoded.
    static std::optional<Image> fromFile(const QString& path, double scale = 0);
    // A null QImage gives a null Image.
    static Image fromQImage(const QImage& image, double scale = 1);
    // The named symbol through the symbol table; nothing for a name the table lacks.
    static std::optional<Image> systemNamed(const QString& name, const SymbolConfiguration& config = {});

    [[nodiscard]] bool isNull() const { return !m_data; }
    [[nodiscard]] Size size() const;
    [[nodiscard]] double scale() const;
    [[nodiscard]] bool isSymbol() const;
    [[nodiscard]] SymbolConfiguration symbolConfiguration() const;
    // Automatic resolved: true for symbols unless asked for the original.
    [[nodiscard]] bool isTemplate() const;
    [[nodiscard]] std::optional<Color> tintColor() const;

    [[nodiscard]] Image withRenderingMode(ImageRenderingMode mode) const;
    // A symbol at another point size; other images are returned unchanged.
    [[nodiscard]] Image withSymbolConfiguration(const SymbolConfiguration& config) const;
    // Makes the image a template that draws in `color` when no tint is passed to draw().
    [[nodiscard]] Image withTintColor(const Color& color) const;

    // Draws into `target` (points, in the painter's coordinates), stretched to fill it. A template
    // image draws in `tint`, else its own tint colour, else black.
    void draw(QPainter& painter, const Rect& target, std::optional<Color> tint = {}) const;
    // Rasterises at `scale` pixels per point; the QImage carries that device pixel ratio.
    [[nodiscard]] QImage toQImage(double scale, std::optional<Color> tint = {}) const;
    // The decoded pixels of a bitmap image (null for symbols).
    [[nodiscard]] QImage bitmap() const;

    // Identity of the shared data, for caches keyed by image.
    [[nodiscard]] const void* identity() const { return m_data.get(); }

private:
    struct Data;
    explicit Image(std::shared_ptr<const Data> data)
        : m_data(std::move(data))
    {
    }

    std::shared_ptr<const Data> m_data;
};

} // namespace velomi
