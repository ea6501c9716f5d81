#pragma once

#include <QColor>

namespace velomi {

// An sRGB colour with straight (not premultiplied) alpha; components are 0..1.
class Color {
public:
    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1)
        : m_red(red)
        , m_green(green)
        , m_blue(blue)
        , m_alpha(alpha)
    {
    }

    // Components n/255 exactly, as design tables give them.
    static constexpr Color fromRgb255(int red, int green, int blue, double alpha = 1)
    {
        return { red / 255.0, green / 255.0, blue / 255.0, alpha };
    }
    static Color fromQColor(const QColor& color);

    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    static constexpr Color white() { return { 1, 1, 1, 1 }; }

    [[nodiscard]] constexpr double red() const { return m_red; }
    [[nodiscard]] constexpr double green() const { return m_green; }
    [[nodiscard]] constexpr double blue() const { return m_blue; }
    [[nodiscard]] constexpr double alpha() const { return m_alpha; }
    [[nodiscard]] constexpr bool isTransparent() const { return m_alpha <= 0; }

    // The same colour with another alpha (not multiplied by the current one).
    [[nodiscard]] constexpr Color withAlpha(double alpha) const { return { m_red, m_green, m_blue, alpha }; }
    // The same colour with its alpha multiplied by `factor` (for opacity stacking).
    [[nodiscard]] constexpr Color withAlphaMultiplied(double factor) const
    {
        return { m_red, m_green, m_blue, m_alpha * factor };
    }

    [[nodiscard]] QColor toQColor() const;
    // Components rounded to 0..255, for tests and caches.
    [[nodiscard]] QRgb toArgb32() const { return toQColor().rgba(); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 0;
};

} // namespace velomi
