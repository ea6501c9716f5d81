#pragma once

#include "platform/ui/TextField.h"

#include <memory>

namespace velomi {

struct SearchBarTextFieldStyle {
    double fontSize = 17;
    Color backgroundColor = Color::fromRgb255(118, 118, 128, 0.12);
    double cornerRadius = 10;
    Color glassColor = Color::fromRgb255(60, 60, 67, 0.6);
    // The magnifying glass sits in a square this wide at the leading edge.
    double glassAreaWidth = 30;
    double glassDiameter = 11;
    double glassStroke = 1.8;
    double trailingInset = 6;
};

// The text field inside a search bar: a rounded field with a magnifying glass before the text
// and a clear button while editing. Styled like any text field (background, corner radius,
// border, font, colour).
class SearchBarTextField : public TextField {
public:
    static std::shared_ptr<SearchBarTextField> create(const SearchBarTextFieldStyle& style = {});

    [[nodiscard]] Rect textRect(const Rect& bounds) const override;
    [[nodiscard]] Rect editingRect(const Rect& bounds) const override;
    [[nodiscard]] Rect placeholderRect(const Rect& bounds) const override;
    // Where the glass is drawn (bounds coordinates).
    [[nodiscard]] Rect glassRect() const;

protected:
    explicit SearchBarTextField(const SearchBarTextFieldStyle& style);

    void draw(QPainter& painter, const Rect& rect) const override;

private:
    SearchBarTextFieldStyle m_searchStyle;
};

} // namespace velomi
