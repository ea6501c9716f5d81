/*
 * Builds a ready-made caption label: the text upper-cased and kerned, in the theme's bold face at
 * 12 points scaled for the caption text style, and marked as an accessibility header.
 */
#include "kit/SectionHeader.h"

#include "kit/Theme.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/ui/Label.h"

namespace velomi {

std::shared_ptr<Label> makeSectionHeader(const QString& text, const Color& color, double kern)
{
    auto label = Label::create();
    TextAttributes attributes;
    attributes.kern = kern;
    // Scaled for the current text size here; the setting below keeps the label on the same caption
    // style.
    attributes.font = FontMetrics(TextStyle::Caption1).scaledFont(Theme::font(12, FontWeight::Bold));
    attributes.foregroundColor = color;
    // QString's case mapping is the locale-independent Unicode one.
    label->setAttributedText(AttributedText(text.toUpper(), attributes));
    label->setAdjustsFontForContentSizeCategory(true, TextStyle::Caption1);
    // The header trait lets assistive navigation move from section to section.
    label->setAccessibilityTraits(AccessibilityTrait::Header);
    return label;
}

} // namespace velomi
