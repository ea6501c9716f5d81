#include "platform/graphics/SymbolTable.h"

#include <QFileInfo>
#include <array>

namespace velomi {

namespace {

// Closest bootstrap-icons glyph for each symbol name the screens use. Filled variants are
// listed explicitly where the app asks for them (tab selection, saved messages).
constexpr std::array kEntries = std::to_array<SymbolTable::Entry>({
    { "arrow.right.to.line", "arrow-bar-right" },
    { "arrow.up.forward", "arrow-up-right" },
    { "arrowshape.turn.up.left", "reply" },
    { "arrowshape.turn.up.left.fill", "reply-fill" },
    { "bookmark", "bookmark" },
    { "bookmark.fill", "bookmark-fill" },
    { "briefcase", "briefcase" },
    { "briefcase.fill", "briefcase-fill" },
    { "calendar", "calendar" },
    { "calendar.fill", "calendar-fill" },
    { "cart", "cart" },
    { "cart.fill", "cart-fill" },
    { "checkmark", "check-lg" },
    { "chevron.backward", "chevron-left" },
    { "chevron.down", "chevron-down" },
    { "chevron.forward", "chevron-right" },
    { "clock", "clock" },
    { "clock.fill", "clock-fill" },
    { "doc.on.doc", "files" },
    { "envelope", "envelope" },
    { "envelope.fill", "envelope-fill" },
    { "gearshape", "gear" },
    { "gearshape.fill", "gear-fill" },
    { "globe", "globe" },
    { "heart", "heart" },
    { "heart.fill", "heart-fill" },
    { "info.circle", "info-circle" },
    { "info.circle.fill", "info-circle-fill" },
    { "map", "map" },
    { "map.fill", "map-fill" },
    { "paperplane", "send" },
    { "paperplane.fill", "send-fill" },
    { "pencil", "pencil" },
    { "phone", "telephone" },
    { "phone.fill", "telephone-fill" },
    { "plus", "plus-lg" },
    { "questionmark.circle", "question-circle" },
    { "questionmark.circle.fill", "question-circle-fill" },
    { "shield", "shield" },
    { "shield.fill", "shield-fill" },
    { "shippingbox", "box-seam" },
    { "shippingbox.fill", "box-seam-fill" },
    { "square.and.arrow.up", "box-arrow-up" },
    { "square.and.pencil", "pencil-square" },
    { "text.bubble", "chat-text" },
    { "text.bubble.fill", "chat-text-fill" },
    { "trash", "trash" },
    { "trash.fill", "trash-fill" },
    { "xmark", "x-lg" },
});

constexpr auto kFillSuffix = ".fill";

std::optional<QString> lookUp(const QString& symbolName)
{
    for (const auto& entry : kEntries) {
        if (symbolName == QLatin1String(entry.symbolName))
            return QString::fromLatin1(entry.iconName);
    }
    return std::nullopt;
}

QString fileFor(const QString& iconName)
{
    return SymbolTable::iconDirectory() + iconName + QStringLiteral(".svg");
}

} // namespace

std::span<const SymbolTable::Entry> SymbolTable::entries()
{
    return kEntries;
}

QString SymbolTable::iconDirectory()
{
    return QStringLiteral("/usr/share/bootstrap-icons/svg/");
}

std::optional<QString> SymbolTable::iconName(const QString& symbolName)
{
    if (auto icon = lookUp(symbolName))
        return icon;
    if (!symbolName.endsWith(QLatin1String(kFillSuffix)))
        return std::nullopt;
    const auto outline = lookUp(symbolName.chopped(int(qstrlen(kFillSuffix))));
    if (!outline)
        return std::nullopt;
    const QString filled = *outline + QStringLiteral("-fill");
    if (!QFileInfo::exists(fileFor(filled)))
        return std::nullopt;
    return filled;
}

std::optional<QString> SymbolTable::svgPath(const QString& symbolName)
{
    const auto icon = iconName(symbolName);
    if (!icon)
        return std::nullopt;
    const QString path = fileFor(*icon);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

} // namespace velomi
