/*
 * Maps the symbol names the screens use to bootstrap-icons file names through a fixed table.
 * iconName strips a trailing ".fill", looks up the base name and adds "-fill" to the icon it
 * finds. svgPath turns that icon name into a path under the system bootstrap-icons folder, and
 * returns the path only when that file is on disk.
 */
#include "platform/graphics/SymbolTable.h"

#include <QFileInfo>
#include <QStringBuilder>
#include <array>

namespace velomi {

namespace {

// Closest bootstrap-icons glyph for each symbol name the screens use; a filled variant
// ("x.fill") is the icon's own filled file.
constexpr std::array kEntries = std::to_array<SymbolTable::Entry>({
    { "arrow.right.to.line", "arrow-bar-right" },
    { "arrow.up.forward", "arrow-up-right" },
    { "arrowshape.turn.up.left", "reply" },
    { "bookmark", "bookmark" },
    { "briefcase", "briefcase" },
    { "calendar", "calendar" },
    { "cart", "cart" },
    { "checkmark", "check-lg" },
    { "chevron.backward", "chevron-left" },
    { "chevron.down", "chevron-down" },
    { "chevron.forward", "chevron-right" },
    { "clock", "clock" },
    { "doc.on.doc", "files" },
    { "envelope", "envelope" },
    { "gearshape", "gear" },
    { "globe", "globe" },
    { "heart", "heart" },
    { "info.circle", "info-circle" },
    { "map", "map" },
    { "paperplane", "send" },
    { "pencil", "pencil" },
    { "phone", "telephone" },
    { "plus", "plus-lg" },
    { "questionmark.circle", "question-circle" },
    { "shield", "shield" },
    { "shippingbox", "box-seam" },
    { "square.and.arrow.up", "box-arrow-up" },
    { "square.and.pencil", "pencil-square" },
    { "text.bubble", "chat-text" },
    { "trash", "trash" },
    { "xmark", "x-lg" },
});

constexpr QLatin1String kFillSuffix(".fill");

// Linear scan with an exact, case-sensitive match on the whole name; the first matching entry
// wins, and an unknown name gives nullptr.
const SymbolTable::Entry* find(QStringView symbolName)
{
    for (const auto& entry : kEntries) {
        if (symbolName == QLatin1String(entry.symbolName))
            return &entry;
    }
    return nullptr;
}

} // namespace

std::span<const SymbolTable::Entry> SymbolTable::entries()
{
    return kEntries;
}

std::optional<QString> SymbolTable::iconName(const QString& symbolName)
{
    const bool filled = symbolName.endsWith(kFillSuffix);
    // The suffix is chopped before the lookup, so "heart.fill" looks up "heart"; a name that is
    // only ".fill" looks up the empty name and finds nothing.
    const Entry* entry = find(filled ? QStringView(symbolName).chopped(kFillSuffix.size()) : symbolName);
    if (!entry)
        return std::nullopt;
    const QLatin1String icon(entry->iconName);
    // Continuing the example, "heart" gives "heart-fill"; that file may not exist, which only
    // svgPath checks.
    return filled ? icon % QLatin1String("-fill") : QString(icon);
}

std::optional<QString> SymbolTable::svgPath(const QString& symbolName)
{
    const auto icon = iconName(symbolName);
    if (!icon)
        return std::nullopt;
    // The folder is a fixed absolute path, and existence is checked on each call with no caching,
    // so an icon installed later is found on the next call.
    const QString path = QStringLiteral("/usr/share/bootstrap-icons/svg/") + *icon + QStringLiteral(".svg");
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

} // namespace velomi
