#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The system-wide pasteboard, on Qt's clipboard. Without a running QGuiApplication (logic tests)
// it keeps its contents in the process, so callers never need to check for one.
class Pasteboard {
public:
    // The one shared pasteboard.
    static Pasteboard& general();

    // The text on the pasteboard; nothing when it holds no text (an empty text is a text).
    [[nodiscard]] std::optional<QString> string() const;
    [[nodiscard]] bool hasStrings() const { return string().has_value(); }
    // Replaces whatever the pasteboard held.
    void setString(const QString& text);

private:
    Pasteboard() = default;

    std::optional<QString> m_fallback;
};

} // namespace velomi
