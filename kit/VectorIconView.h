#pragma once

#include "kit/VectorIconMode.h"
#include "platform/graphics/BezierPath.h"
#include "platform/ui/View.h"

#include <QStringView>
#include <memory>

namespace velomi {

class ShapeLayer;

// One glyph from SVG path data, as large as fits its bounds, centred, painted in the view's tint.
class VectorIconView : public View {
public:
    using Mode = VectorIconMode;

    static std::shared_ptr<VectorIconView> create(
        QStringView pathData, const Mode& mode, double viewBox = 24);

    const std::shared_ptr<ShapeLayer> shapeLayer;
    [[nodiscard]] const BezierPath& glyphPath() const { return m_glyphPath; }
    [[nodiscard]] double viewBox() const { return m_viewBox; }
    [[nodiscard]] const Mode& mode() const { return m_mode; }

    // Paints the glyph in the current tint; the stroke width is the layout's.
    void applyColors();

protected:
    VectorIconView(BezierPath glyph, const Mode& mode, double viewBox);
    void tintColorDidChange() override;
    void layoutSubviews() override;

private:
    BezierPath m_glyphPath;
    double m_viewBox = 24;
    Mode m_mode;
};

} // namespace velomi
