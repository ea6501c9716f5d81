#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <QString>
#include <optional>
#include <vector>

namespace velomi {

// Attributes of a run of text; an absent value falls back to the label's own setting.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<double> kern; // extra advance after each character, in points
    std::optional<double> lineSpacing; // extra space between lines; the first run's value counts

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributed runs. A value type: copies are independent.
class AttributedText {
public:
    struct Run {
        QString text;
        TextAttributes attributes;

        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedText() = default;
    AttributedText(const QString& text, const TextAttributes& attributes = {});

    void append(const QString& text, const TextAttributes& attributes = {});

    [[nodiscard]] const std::vector<Run>& runs() const { return m_runs; }
    [[nodiscard]] QString string() const;
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] std::optional<double> lineSpacing() const;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    std::vector<Run> m_runs;
};

} // namespace velomi
