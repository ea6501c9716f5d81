#pragma once

#include <QString>
#include <optional>
#include <span>

namespace velomi {

// Maps the symbol names the app uses to icons of the bootstrap-icons set.
class SymbolTable {
public:
    struct Entry {
        const char* symbolName;
        const char* iconName; // file name without ".svg"
    };

    static std::span<const Entry> entries();
    // The icon for a symbol name; for "x.fill", the filled variant ("-fill") of the icon for "x",
    // which may not exist.
    static std::optional<QString> iconName(const QString& symbolName);
    // The SVG file of a symbol, or nothing when the name is unknown or the file is missing.
    static std::optional<QString> svgPath(const QString& symbolName);
};

} // namespace velomi
