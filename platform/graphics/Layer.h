#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/RoundedRect.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QPainter;

namespace velomi {

enum class BlendMode { Normal, Multiply };

// Where `contents` goes inside the bounds.
enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center };

// A node of the retained drawing tree. Geometry: `bounds` is the layer's own coordinate space,
// `position` is where the centre of the bounds sits in the superlayer, and `transform` turns the
// layer about that centre. Sublayers are drawn in order, later ones on top, in the layer's bounds
// coordinates. A layer owns its sublayers and knows its superlayer weakly.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> create();
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // --- Geometry
    // The bounding box of the transformed bounds in the superlayer's coordinates.
    [[nodiscard]] Rect frame() const;
    // Sets the bounds size and the position (the rect's centre); the bounds origin is kept.
    // With a non-identity transform the frame read back is the transformed box, not `frame`.
    void setFrame(const Rect& frame);
    [[nodiscard]] const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds) { changeContent(m_bounds, bounds); }
    [[nodiscard]] Point position() const { return m_position; }
    void setPosition(Point position) { changePlacement(m_position, position); }
    // Applied about the centre of the bounds.
    [[nodiscard]] const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform) { changePlacement(m_transform, transform); }
    // Maps this layer's bounds coordinates into the superlayer's coordinates.
    [[nodiscard]] AffineTransform transformToSuperlayer() const;
    // Maps a point between two layers of one tree (nullptr: the root's superlayer space). Nothing
    // when the layers share no root or a transform on the way is singular.
    [[nodiscard]] std::optional<Point> convertPoint(Point point, const Layer* to) const;

    // --- Appearance
    [[nodiscard]] std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color) { changeContent(m_backgroundColor, color); }
    // Tiled across the bounds above the background colour (a pattern fill).
    [[nodiscard]] const Image& backgroundPattern() const { return m_backgroundPattern; }
    void setBackgroundPattern(const Image& pattern) { changeImage(m_backgroundPattern, pattern); }
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    // Rounds the background, the border, the shadow and (with masksToBounds) the sublayers.
    void setCornerRadius(double radius) { changeContent(m_cornerRadius, std::max(0.0, radius)); }
    [[nodiscard]] CornerCurve cornerCurve() const { return m_cornerCurve; }
    void setCornerCurve(CornerCurve curve) { changeContent(m_cornerCurve, curve); }
    // The corners the radius applies to (all by default); the others stay square.
    [[nodiscard]] RectCorners maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(RectCorners corners) { changeContent(m_maskedCorners, corners); }
    // Clips the contents and sublayers to the rounded bounds; the shadow is clipped as well.
    [[nodiscard]] bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { changeContent(m_masksToBounds, masks); }
    [[nodiscard]] double borderWidth() const { return m_borderWidth; }
    // Drawn inside the bounds, above the sublayers.
    void setBorderWidth(double width) { changeContent(m_borderWidth, std::max(0.0, width)); }
    void setBorderColor(const Color& color) { changeContent(m_borderColor, color); }

    [[nodiscard]] Color shadowColor() const { return m_shadowColor; }
    void setShadowColor(const Color& color) { changeContent(m_shadowColor, color); }
    [[nodiscard]] double shadowOpacity() const { return m_shadowOpacity; }
    // 0 draws no shadow.
    void setShadowOpacity(double opacity) { changeContent(m_shadowOpacity, std::clamp(opacity, 0.0, 1.0)); }
    [[nodiscard]] Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset) { changeContent(m_shadowOffset, offset); }
    // Blur radius in points (the spread of the soft edge).
    [[nodiscard]] double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { changeContent(m_shadowRadius, std::max(0.0, radius)); }

    // Group opacity: the subtree is composited as one picture.
    [[nodiscard]] double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { changePlacement(m_opacity, std::clamp(opacity, 0.0, 1.0)); }
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { changePlacement(m_hidden, hidden); }
    [[nodiscard]] BlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(BlendMode mode) { changeContent(m_blendMode, mode); }
    // Blurs what lies behind the layer's shape (a frosted material) with a Gaussian of this
    // standard deviation in points; 0 turns it off. Only raster targets have a backdrop to read.
    [[nodiscard]] double backdropBlurRadius() const { return m_backdropBlurRadius; }
    void setBackdropBlurRadius(double radius) { changeContent(m_backdropBlurRadius, std::max(0.0, radius)); }
    // Keeps the painted subtree as a bitmap between frames while nothing in it changes, and
    // while its scale and rotation stay the same (moving it is free). For static, costly
    // subtrees such as a decorative background of gradients and patterns.
    [[nodiscard]] bool shouldRasterize() const { return m_shouldRasterize; }
    void setShouldRasterize(bool rasterize) { changeContent(m_shouldRasterize, rasterize); }
    // A rasterized subtree whose picture depends only on this key, its size and its placement on
    // the pixel grid is kept on disk too, so that the next launch draws it without painting it
    // again. The key must name everything the subtree draws; empty (the default) keeps the
    // picture in memory only.
    [[nodiscard]] const QByteArray& rasterizationKey() const { return m_rasterizationKey; }
    void setRasterizationKey(const QByteArray& key) { m_rasterizationKey = key; }
    // Keeps the picture of everything painted beneath the layer as one bitmap while none of it
    // changes, so frames that change only this layer and what lies above it skip the rest. For a
    // window-wide layer over a still scene, such as the dimming behind a sheet.
    [[nodiscard]] bool keepsPictureBelow() const { return m_keepsPictureBelow; }
    void setKeepsPictureBelow(bool keeps) { m_keepsPictureBelow = keeps; }
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // An image drawn over the background, placed by the contents gravity.
    [[nodiscard]] const Image& contents() const { return m_contents; }
    void setContents(const Image& image) { changeImage(m_contents, image); }
    void setContentsGravity(ContentsGravity gravity) { changeContent(m_contentsGravity, gravity); }
    // Tint for template contents (an image view's tint colour); black when unset.
    void setContentsTint(std::optional<Color> tint) { changeContent(m_contentsTint, tint); }

    // Custom drawing, in bounds coordinates, after the background and contents and before the
    // sublayers. The hook must only read state.
    void setOnDraw(std::function<void(QPainter&, const Rect& bounds)> draw);
    [[nodiscard]] bool hasCustomDrawing() const { return bool(m_onDraw); }

    // --- Tree
    [[nodiscard]] const std::vector<std::shared_ptr<Layer>>& sublayers() const { return m_sublayers; }
    [[nodiscard]] std::shared_ptr<Layer> superlayer() const { return m_superlayer.lock(); }
    // Moves `layer` here from wherever it was (taken out first, so the index counts the other
    // sublayers). An index past the end appends. Adding a layer to itself or to one of its own
    // descendants is a programming error and is ignored.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void removeFromSuperlayer();
    // The first sublayer (direct child) with this name.
    [[nodiscard]] std::shared_ptr<Layer> sublayerNamed(const QString& name) const;
    [[nodiscard]] bool isDescendant(const Layer* ancestor) const;

    // --- Display
    // Marks the layer dirty and calls the first display hook found walking up from here.
    void setNeedsDisplay();
    [[nodiscard]] bool needsDisplay() const { return m_needsDisplay; }
    // Grows whenever the picture of this layer or anything below it changes; not when the layer
    // itself only moves, turns, fades or hides, which changes where its picture goes but not the
    // picture (caches of rasterized subtrees compare it).
    [[nodiscard]] std::uint64_t contentVersion() const { return m_contentVersion; }

    // Called by the host once a frame has been painted, for the whole tree.
    void clearNeedsDisplay();
    // Set on the root by the host so a change anywhere asks for a frame.
    void setOnNeedsDisplay(std::function<void()> hook) { m_onNeedsDisplay = std::move(hook); }

    // --- Drawing (the renderer calls these, in bounds coordinates; subclasses extend them)
    // The bounds with the corner radius, curve and masked corners applied.
    [[nodiscard]] RoundedRect shape() const;
    [[nodiscard]] BezierPath shapePath() const;
    // The shape that casts the shadow: the layer's own (rounded bounds, or a shape layer's path).
    [[nodiscard]] virtual BezierPath shadowCasterPath() const { return shapePath(); }
    // The caster as a rounded rectangle when it is one, which lets the renderer reuse one blurred
    // picture for every size.
    [[nodiscard]] virtual std::optional<RoundedRect> shadowCasterShape() const { return shape(); }
    // Background colour and pattern inside the shape (a gradient layer adds its gradient).
    virtual void drawBackground(QPainter& painter) const;
    // The contents image placed by the gravity (clipped to the bounds when it overflows).
    void drawContents(QPainter& painter) const;
    // Custom drawing: the draw hook (a shape layer draws its path first).
    virtual void drawInContext(QPainter& painter) const;
    // The border, inside the shape.
    void drawBorder(QPainter& painter) const;
    // True when the background covers the whole shape with full alpha (what lies beneath, such
    // as the layer's own shadow, cannot show through).
    [[nodiscard]] virtual bool fillsShapeOpaquely() const;
    // How many separate paint steps the layer's own content takes; more than one may overlap,
    // so partial opacity then needs an offscreen group.
    [[nodiscard]] virtual int ownPaintCount() const;
    // Where the layer's own drawing can reach, in bounds coordinates (a shape layer's path may
    // lie outside its bounds). Shadow and sublayers not included.
    [[nodiscard]] virtual Rect drawingBounds() const { return m_bounds; }

protected:
    Layer();

    // Whether a fill of this colour leaves any mark.
    [[nodiscard]] static bool paints(const std::optional<Color>& color)
    {
        return color && !color->isTransparent();
    }

    // Assigns a property that changes the layer's picture.
    template <typename T> void changeContent(T& field, std::type_identity_t<T> value)
    {
        if (field == value)
            return;
        field = std::move(value);
        setNeedsDisplay();
    }

private:
    // Assigns a property that changes only where the picture goes (move, turn, fade, hide).
    template <typename T> void changePlacement(T& field, std::type_identity_t<T> value)
    {
        if (field == value)
            return;
        field = std::move(value);
        placementChanged();
    }
    void changeImage(Image& field, const Image& image);
    // Every ancestor's picture changes too (a rasterized ancestor must repaint); the first hook
    // found on the way up from `from` asks for the frame.
    static void propagateChange(Layer& from, bool ownPicture);
    // The layer moved, turned, faded or hid: every ancestor's picture changes, its own does not.
    void placementChanged();

    Rect m_bounds;
    Point m_position;
    AffineTransform m_transform;
    std::optional<Color> m_backgroundColor;
    Image m_backgroundPattern;
    double m_cornerRadius = 0;
    CornerCurve m_cornerCurve = CornerCurve::Circular;
    RectCorners m_maskedCorners;
    bool m_masksToBounds = false;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    Color m_shadowColor = Color::black();
    double m_shadowOpacity = 0;
    Size m_shadowOffset { 0, -3 };
    double m_shadowRadius = 3;
    double m_opacity = 1;
    bool m_hidden = false;
    BlendMode m_blendMode = BlendMode::Normal;
    double m_backdropBlurRadius = 0;
    QString m_name;
    Image m_contents;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    std::optional<Color> m_contentsTint;
    std::function<void(QPainter&, const Rect&)> m_onDraw;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    std::weak_ptr<Layer> m_superlayer;
    bool m_needsDisplay = true;
    bool m_shouldRasterize = false;
    QByteArray m_rasterizationKey;
    bool m_keepsPictureBelow = false;
    std::uint64_t m_contentVersion = 0;
    std::function<void()> m_onNeedsDisplay;
};

} // namespace velomi
