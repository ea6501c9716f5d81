#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

#include <QString>
#include <memory>

namespace velomi {

class ImageView;
class Label;

// A rounded square that shows a symbol (at half its side, tinted) or an emoji, on a background
// colour. A new chip shows nothing and has no background.
class IconChipView : public View {
public:
    static std::shared_ptr<IconChipView> create(double size, double cornerRadius);

    void configure(const QString& symbol, const Color& tint, const Color& background);
    void configure(const QString& emoji, const Color& background);

    const std::shared_ptr<ImageView> imageView;
    const std::shared_ptr<Label> emojiLabel;

protected:
    IconChipView();

private:
    // Subviews join once the chip is owned.
    void build(double size, double cornerRadius);
};

} // namespace velomi
