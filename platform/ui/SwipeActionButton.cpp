/*
 * Draws one swipe action as a control, with its image above a single-line title, centred
 * vertically. The background is the action's own colour or its style's default. preferredWidth
 * measures the title and image to give the width the row opens to, and draw reuses it to size the
 * content within the current bounds. The button clips to its bounds and is an accessibility button
 * labelled with the title.
 */
#include "platform/ui/SwipeActionButton.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/TextBlock.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velomi {

std::shared_ptr<SwipeActionButton> SwipeActionButton::create(
    const SwipeAction& action, const SwipeActionButtonStyle& metrics)
{
    auto button = std::shared_ptr<SwipeActionButton>(new SwipeActionButton(action, metrics));
    button->enableCustomDrawing();
    return button;
}

SwipeActionButton::SwipeActionButton(const SwipeAction& action, const SwipeActionButtonStyle& metrics)
    : m_metrics(metrics)
    , m_action(action)
{
    // A colour set on the action wins over the style colour.
    setBackgroundColor(action.backgroundColor().value_or(
        action.style() == SwipeActionStyle::Destructive ? metrics.destructiveColor : metrics.normalColor));
    setIsAccessibilityElement(true);
    setAccessibilityLabel(action.title());
    setAccessibilityTraits(AccessibilityTrait::Button);
    setClipsToBounds(true);
}

double SwipeActionButton::preferredWidth() const
{
    TextBlock title(AttributedText(m_action.title()), Font::system(m_metrics.fontSize, FontWeight::Medium),
        m_metrics.contentColor);
    const double content
        = std::max(title.singleLineWidth(), m_action.image().isNull() ? 0.0 : m_metrics.imageSize);
    // The width is the content plus padding, rounded up, and never under minimumWidth. For
    // example, a 40-point title gives ceil(70) = 70, which becomes 74.
    return std::max(m_metrics.minimumWidth, std::ceil(content + 2 * m_metrics.horizontalPadding));
}

void SwipeActionButton::draw(QPainter& painter, const Rect&) const
{
    PainterStateGuard guard(painter);
    const Rect b = bounds();
    // A button wider than it needs (a row dragged past its buttons) keeps its content next to
    // the row's content; a narrower one (a row still opening) centres it and clips.
    const double width = std::min(b.width(), preferredWidth());
    const double x = b.x() + (width < b.width() ? 0 : (b.width() - width) / 2);
    TextBlock title(AttributedText(m_action.title()), Font::system(m_metrics.fontSize, FontWeight::Medium),
        m_metrics.contentColor);
    title.layout(width - 2 * m_metrics.horizontalPadding, 1);
    const bool hasImage = !m_action.image().isNull();
    const double imageHeight = hasImage ? m_metrics.imageSize : 0;
    const double textHeight = m_action.title().isEmpty() ? 0 : title.usedSize().height;
    // Spacing is added only when both an image and text are shown. For example, image 20 plus 4
    // plus an 18-point title gives 42, which starts 21 points above midY.
    const double total = imageHeight + (hasImage && textHeight > 0 ? m_metrics.spacing : 0) + textHeight;
    double y = b.midY() - total / 2;
    if (hasImage) {
        const Size size = m_action.image().size();
        // Scales the image's longer side to imageSize while keeping its aspect ratio, and draws an
        // empty-sized image as an imageSize square. For example, a 40x20 image becomes 20x10,
        // centred in the 20-high slot.
        const double scale = size.isEmpty() ? 1 : m_metrics.imageSize / std::max(size.width, size.height);
        const Size drawn
            = size.isEmpty() ? Size { m_metrics.imageSize, m_metrics.imageSize } : size.scaled(scale);
        m_action.image().draw(painter,
            { x + (width - drawn.width) / 2, y + (imageHeight - drawn.height) / 2, drawn.width,
                drawn.height },
            m_metrics.contentColor);
        y += imageHeight + m_metrics.spacing;
    }
    if (textHeight > 0)
        title.draw(painter, { x, y, width, textHeight }, TextAlignment::Center, false);
}

} // namespace velomi
