#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <QString>
#include <functional>
#include <optional>

namespace velomi {

class View;

enum class SwipeActionStyle { Normal, Destructive };

// One button revealed by swiping a table row. The handler gets the action, the button that was
// tapped and a completion; calling the completion with true says the action was performed, and the
// table closes the row (a row the handler deleted is gone already). A value type.
class SwipeAction {
public:
    using Completion = std::function<void(bool performed)>;
    using Handler = std::function<void(const SwipeAction& action, View& sourceView, Completion completion)>;

    SwipeAction(SwipeActionStyle style, QString title, Handler handler);

    [[nodiscard]] SwipeActionStyle style() const { return m_style; }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const Image& image() const { return m_image; }
    void setImage(const Image& image) { m_image = image; }
    // Nothing: the style's colour (red for destructive, grey otherwise).
    [[nodiscard]] std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color) { m_backgroundColor = color; }
    [[nodiscard]] const Handler& handler() const { return m_handler; }

private:
    SwipeActionStyle m_style = SwipeActionStyle::Normal;
    QString m_title;
    Image m_image;
    std::optional<Color> m_backgroundColor;
    Handler m_handler;
};

} // namespace velomi
