#include "platform/graphics/Font.h"

#include "platform/graphics/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

namespace velomi {

namespace {

constexpr auto kPreferredSystemFamily = "Inter";
constexpr auto kFallbackSystemFamily = "sans-serif"; // resolved by fontconfig
constexpr auto kEmojiFamily = "Noto Color Emoji";
// Our points are 96 dpi logical pixels; Qt's point is 1/72 inch.
constexpr double kQtPointsPerPoint = 72.0 / 96.0;

// Whether a family of this exact name is installed. QFontDatabase::hasFamily first asks fontconfig
// to substitute the name (its whole rule set, about a million instructions a call, several at
// start-up); an installed face is found among the families as they are.
bool isInstalledFamily(const QString& family)
{
    return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString normalizedStyle(QString style)
{
    return style.remove(QLatin1Char(' ')).toLower();
}

// FontWeight lists the weights 100 to 900 in order, as QFont::Weight numbers them.
constexpr QFont::Weight toQtWeight(FontWeight weight)
{
    return QFont::Weight(100 * (int(weight) + 1));
}
static_assert(
    toQtWeight(FontWeight::Regular) == QFont::Normal && toQtWeight(FontWeight::Black) == QFont::Black);

// The nearest weight: a face's weight is any number from 1 to 1000.
FontWeight fromQtWeight(int weight)
{
    const int hundreds = (weight + 50) / 100;
    return FontWeight(std::clamp(hundreds - 1, 0, int(FontWeight::Black)));
}

// A face name as the font database knows it.
struct ResolvedFace {
    QString family;
    QString style; // empty: the family itself was named
    FontWeight weight = FontWeight::Regular;
    bool italic = false;
};

std::optional<ResolvedFace> resolveFace(const QString& faceName)
{
    FontDatabaseWarmUp::wait();
    if (isInstalledFamily(faceName))
        return ResolvedFace { faceName, {}, FontWeight::Regular, false };
    // "Inter-SemiBold" → the installed style of family "Inter" whose name matches "SemiBold".
    const int dash = faceName.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0)
        return std::nullopt;
    const QString family = faceName.left(dash);
    if (!isInstalledFamily(family))
        return std::nullopt;
    const QString wanted = normalizedStyle(faceName.mid(dash + 1));
    for (const QString& style : QFontDatabase::styles(family)) {
        if (normalizedStyle(style) == wanted)
            return ResolvedFace { family, style, fromQtWeight(QFontDatabase::weight(family, style)),
                QFontDatabase::italic(family, style) };
    }
    return std::nullopt;
}

} // namespace

std::optional<Font> Font::named(const QString& faceName, double pointSize)
{
    // The installed fonts do not change while the app runs: resolve each face name once.
    static QHash<QString, std::optional<ResolvedFace>> resolved;
    auto it = resolved.constFind(faceName);
    if (it == resolved.constEnd())
        it = resolved.insert(faceName, resolveFace(faceName));
    if (!*it)
        return std::nullopt;
    Font font;
    font.m_pointSize = pointSize;
    font.m_families = { (*it)->family, QString::fromLatin1(kEmojiFamily) };
    font.m_styleName = (*it)->style;
    font.m_weight = (*it)->weight;
    font.m_italic = (*it)->italic;
    return font;
}

QString Font::systemFamily()
{
    static const QString family = [] {
        FontDatabaseWarmUp::wait();
        if (isInstalledFamily(QString::fromLatin1(kPreferredSystemFamily)))
            return QString::fromLatin1(kPreferredSystemFamily);
        return QFontInfo(QFont(QString::fromLatin1(kFallbackSystemFamily))).family();
    }();
    return family;
}

Font Font::system(double pointSize, FontWeight weight)
{
    Font font;
    font.m_families = { systemFamily(), QString::fromLatin1(kEmojiFamily) };
    font.m_pointSize = pointSize;
    font.m_weight = weight;
    font.m_system = true;
    return font;
}

Font Font::withSize(double pointSize) const
{
    Font copy = *this;
    copy.m_pointSize = pointSize;
    return copy;
}

Font Font::withWeight(FontWeight weight) const
{
    Font copy = *this;
    copy.m_weight = weight;
    copy.m_styleName.clear(); // a named style would override the weight
    return copy;
}

QFont Font::toQFont() const
{
    QFont font;
    font.setFamilies(m_families);
    font.setPointSizeF(m_pointSize * kQtPointsPerPoint);
    font.setWeight(toQtWeight(m_weight));
    font.setItalic(m_italic);
    if (!m_styleName.isEmpty())
        font.setStyleName(m_styleName);
    // Unhinted outlines keep text widths the same at every device pixel ratio, so layout measured
    // once holds on any screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Font::ascender() const
{
    return QFontMetricsF(toQFont()).ascent();
}

double Font::descender() const
{
    return QFontMetricsF(toQFont()).descent();
}

double Font::lineHeight() const
{
    return QFontMetricsF(toQFont()).height();
}

} // namespace velomi
