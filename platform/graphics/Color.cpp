/*
 * Converts between Color and QColor. Any QColor spec is turned into RGB first, and components are
 * clamped into 0..1 on the way back to QColor.
 */
#include "platform/graphics/Color.h"

#include <algorithm>

namespace velomi {

Color Color::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return { rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF() };
}

QColor Color::toQColor() const
{
    auto clamp = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(clamp(m_red), clamp(m_green), clamp(m_blue), clamp(m_alpha));
}

} // namespace velomi
