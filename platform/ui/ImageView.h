#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace velomi {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// Shows an image placed by its content mode. A template image (symbols by default) is drawn in
// the view's tint colour. Its intrinsic size is the image's size.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(std::optional<Image> image = std::nullopt);

    [[nodiscard]] const std::optional<Image>& image() const { return m_image; }
    void setImage(std::optional<Image> image);
    [[nodiscard]] ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // Applied to symbol images that carry no configuration of their own choosing.
    [[nodiscard]] const std::optional<SymbolConfiguration>& preferredSymbolConfiguration() const
    {
        return m_symbolConfiguration;
    }
    void setPreferredSymbolConfiguration(std::optional<SymbolConfiguration> configuration);

    // The image as drawn: with the preferred symbol configuration applied.
    [[nodiscard]] std::optional<Image> displayedImage() const;

    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    [[nodiscard]] Size sizeThatFits(Size size) const override;

protected:
    explicit ImageView(std::optional<Image> image);

    void tintColorDidChange() override;

private:
    void updateLayer();

    std::optional<Image> m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    std::optional<SymbolConfiguration> m_symbolConfiguration;
};

} // namespace velomi
