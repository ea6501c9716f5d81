#pragma once

#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <optional>

namespace velomi {

class ImageView;
class Label;

enum class ButtonType { Custom, System };

enum class ContentHorizontalAlignment { Center, Leading, Trailing };

struct ButtonStyle {
    double titleFontSize = 17;
    // A custom button's title without a colour of its own is white, as on dark artwork.
    Color customTitleColor = Color::white();
    // A system button dims while pressed.
    double systemHighlightedAlpha = 0.2;
};

// A control with a title and an image. Either a configuration describes the content, or the
// per-state title and image setters do; title colours per state apply in both cases. The title
// label and image view are subviews the button lays out itself.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(
        ButtonType type = ButtonType::Custom, const ButtonStyle& style = {});

    [[nodiscard]] ButtonType buttonType() const { return m_type; }

    [[nodiscard]] const std::optional<ButtonConfiguration>& configuration() const { return m_configuration; }
    void setConfiguration(std::optional<ButtonConfiguration> configuration);

    // Per state; a state without its own value uses the normal state's.
    void setTitle(const QString& title, ControlState state = ControlState::normal());
    [[nodiscard]] QString title(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal());
    [[nodiscard]] std::optional<Color> titleColor(ControlState state) const;
    void setImage(std::optional<Image> image, ControlState state = ControlState::normal());
    [[nodiscard]] std::optional<Image> image(ControlState state) const;

    // What shows in the current state.
    [[nodiscard]] QString currentTitle() const;
    [[nodiscard]] Color currentTitleColor() const;
    [[nodiscard]] std::optional<Image> currentImage() const;

    [[nodiscard]] const std::shared_ptr<Label>& titleLabel();
    [[nodiscard]] const std::shared_ptr<ImageView>& imageView();

    [[nodiscard]] ContentHorizontalAlignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);

    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] QString accessibilityLabel() const override;

protected:
    explicit Button(ButtonType type, const ButtonStyle& style = {});

    void layoutSubviews() override;
    void stateDidChange(ControlState previous) override;
    void tintColorDidChange() override;

private:
    struct Content {
        Size image;
        Size title;
        double padding = 0;
        DirectionalEdgeInsets insets;
    };

    void attachContentViews();
    void updateContent();
    [[nodiscard]] Content measureContent() const;
    template <class T>
    static std::optional<T> lookup(const std::map<std::uint8_t, T>& table, ControlState state);

    ButtonType m_type = ButtonType::Custom;
    ButtonStyle m_style;
    std::optional<ButtonConfiguration> m_configuration;
    std::map<std::uint8_t, QString> m_titles;
    std::map<std::uint8_t, Color> m_titleColors;
    std::map<std::uint8_t, Image> m_images;
    ContentHorizontalAlignment m_alignment = ContentHorizontalAlignment::Center;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
};

} // namespace velomi
