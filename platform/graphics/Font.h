#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

// A typeface at a size in points. One point is one unit of the toolkit's coordinate space; the
// conversion to Qt assumes a 96 dpi logical device, which QImage and the offscreen platform have
// (a host on another platform pins QT_FONT_DPI=96).
class Font {
public:
    // The face with this family name (or "Family-Style" face name of an installed family, such as
    // "Inter-SemiBold"), or nothing when no such face is installed.
    static std::optional<Font> named(const QString& faceName, double pointSize);
    // The toolkit's system font: Inter when installed, else fontconfig's sans-serif; colour emoji
    // and flags come from Noto Color Emoji further down the family list.
    static Font system(double pointSize, FontWeight weight = FontWeight::Regular);
    // The family the system font resolves to on this machine.
    static QString systemFamily();

    [[nodiscard]] double pointSize() const { return m_pointSize; }
    [[nodiscard]] FontWeight weight() const { return m_weight; }
    // The primary family, before the emoji fallback.
    [[nodiscard]] QString familyName() const { return m_families.value(0); }
    [[nodiscard]] bool isSystemFont() const { return m_system; }

    [[nodiscard]] Font withSize(double pointSize) const;
    [[nodiscard]] Font withWeight(FontWeight weight) const;

    // Metrics in points.
    [[nodiscard]] double ascender() const;
    [[nodiscard]] double descender() const; // positive distance below the baseline
    [[nodiscard]] double lineHeight() const;

    [[nodiscard]] QFont toQFont() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font() = default;

    QStringList m_families;
    double m_pointSize = 0;
    FontWeight m_weight = FontWeight::Regular;
    QString m_styleName;
    bool m_italic = false;
    bool m_system = false;
};

} // namespace velomi
