/*
 * A button with a title label and an image view. Their content comes either from a configuration
 * or from per-state tables keyed by the raw control-state bits. Every setter, state change and
 * configuration change ends in updateContent(). It resolves the current title, colour and image,
 * pushes them into the two subviews, and asks for a new intrinsic size and layout.
 * measureContent() feeds both intrinsicContentSize() and layoutSubviews(), so sizing and placement
 * use the same widths, padding and insets. The subviews are attached lazily, once the button is
 * owned.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace velomi {

std::shared_ptr<Button> Button::create(ButtonType type, const ButtonStyle& style)
{
    // Built with new because the constructor is protected and so out of make_shared's reach.
    auto button = std::shared_ptr<Button>(new Button(type, style));
    button->attachContentViews();
    return button;
}

Button::Button(ButtonType type, const ButtonStyle& style)
    : m_type(type)
    , m_style(style)
    , m_titleLabel(Label::create())
    , m_imageView(ImageView::create())
{
    m_titleLabel->setFont(Font::system(style.titleFontSize));
    // The label is not an accessibility element itself; the button reports its title through
    // accessibilityLabel().
    m_titleLabel->setIsAccessibilityElement(false);
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    setIsAccessibilityElement(true);
    setAccessibilityTraits(AccessibilityTrait::Button);
    // The button has no owner yet, so the attach step inside this call does nothing; create()
    // attaches the subviews afterwards.
    updateContent();
}

template <class T> std::optional<T> Button::lookup(const std::map<std::uint8_t, T>& table, ControlState state)
{
    // An exact match on the full state wins. Example: for Highlighted|Selected with only a
    // Selected entry, this misses; the loop skips Disabled, then finds Selected.
    if (auto it = table.find(state.bits()); it != table.end())
        return it->second;
    // A combined state falls back to its parts, the strongest first, then to normal.
    for (auto flag :
        { ControlStateFlag::Disabled, ControlStateFlag::Selected, ControlStateFlag::Highlighted }) {
        if (!state.contains(flag))
            continue;
        if (auto it = table.find(ControlState(flag).bits()); it != table.end())
            return it->second;
    }
    if (auto it = table.find(ControlState::normal().bits()); it != table.end())
        return it->second;
    return std::nullopt;
}

void Button::attachContentViews()
{
    // Subviews can join only once the button is owned; create() and the accessors get here.
    if (weak_from_this().expired() || m_titleLabel->superview())
        return;
    addSubview(m_imageView);
    addSubview(m_titleLabel);
}

const std::shared_ptr<Label>& Button::titleLabel()
{
    attachContentViews();
    return m_titleLabel;
}

const std::shared_ptr<ImageView>& Button::imageView()
{
    attachContentViews();
    return m_imageView;
}

void Button::setConfiguration(std::optional<ButtonConfiguration> configuration)
{
    m_configuration = std::move(configuration);
    updateContent();
}

void Button::setTitle(const QString& title, ControlState state)
{
    m_titles[state.bits()] = title;
    updateContent();
}

QString Button::title(ControlState state) const
{
    // With no entry for the state or for normal, the title is empty, and updateContent() hides the
    // label.
    return lookup(m_titles, state).value_or(QString());
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    if (color)
        m_titleColors[state.bits()] = *color;
    else
        m_titleColors.erase(state.bits());
    updateContent();
}

std::optional<Color> Button::titleColor(ControlState state) const
{
    return lookup(m_titleColors, state);
}

void Button::setImage(std::optional<Image> image, ControlState state)
{
    if (image)
        m_images.insert_or_assign(state.bits(), *image);
    else
        m_images.erase(state.bits());
    updateContent();
}

std::optional<Image> Button::image(ControlState state) const
{
    return lookup(m_images, state);
}

QString Button::currentTitle() const
{
    // A configuration title wins only when it is non-empty; an empty one falls back to the
    // per-state titles.
    if (m_configuration && !m_configuration->title.isEmpty())
        return m_configuration->title;
    return title(state());
}

Color Button::currentTitleColor() const
{
    // Order of precedence: a per-state colour first, then the configuration's foreground colour or
    // the tint, then by type. A System button uses the tint; a Custom button uses the style's
    // colour.
    if (auto color = titleColor(state()))
        return *color;
    if (m_configuration)
        return m_configuration->baseForegroundColor.value_or(tintColor());
    return m_type == ButtonType::System ? tintColor() : m_style.customTitleColor;
}

std::optional<Image> Button::currentImage() const
{
    if (m_configuration && m_configuration->image)
        return m_configuration->image;
    return image(state());
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    setNeedsLayout();
}

void Button::updateContent()
{
    attachContentViews();
    const QString title = currentTitle();
    m_titleLabel->setText(title);
    m_titleLabel->setHidden(title.isEmpty());
    m_titleLabel->setTextColor(currentTitleColor());
    if (m_configuration && m_configuration->titleFont)
        m_titleLabel->setFont(*m_configuration->titleFont);
    else
        m_titleLabel->setFont(Font::system(m_style.titleFontSize));

    auto image = currentImage();
    m_imageView->setPreferredSymbolConfiguration(
        m_configuration ? m_configuration->preferredSymbolConfigurationForImage : std::nullopt);
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    m_imageView->setTintColor(m_configuration ? m_configuration->baseForegroundColor : std::nullopt);

    // Only a highlighted System button dims; a Custom button keeps full alpha while pressed.
    const bool dim = m_type == ButtonType::System && isHighlighted();
    m_titleLabel->setAlpha(dim ? m_style.systemHighlightedAlpha : 1.0);
    m_imageView->setAlpha(dim ? m_style.systemHighlightedAlpha : 1.0);

    // The title or image may have changed size, so both the intrinsic size and the layout are
    // redone.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::stateDidChange(ControlState previous)
{
    Control::stateDidChange(previous);
    updateContent();
}

void Button::tintColorDidChange()
{
    Control::tintColorDidChange();
    // Only the colour can depend on the tint. currentTitleColor() still prefers a per-state or
    // configuration colour.
    m_titleLabel->setTextColor(currentTitleColor());
}

Button::Content Button::measureContent() const
{
    Content content;
    if (m_configuration)
        content.insets = m_configuration->contentInsets;
    const bool hasTitle = !currentTitle().isEmpty();
    const bool hasImage = currentImage().has_value();
    if (hasTitle)
        content.title = m_titleLabel->sizeThatFits({});
    if (hasImage)
        content.image = m_imageView->sizeThatFits({});
    // Padding counts only when a configuration exists and both parts show; otherwise it stays 0.
    if (hasTitle && hasImage && m_configuration)
        content.padding = m_configuration->imagePadding;
    return content;
}

LayoutSize Button::intrinsicContentSize() const
{
    const Content c = measureContent();
    // The width sums the parts side by side, and the height takes the taller part. Example: insets
    // 6,12,6,12, a 20×20 image, padding 4 and a 50×22 title give 98 by 34.
    return { c.insets.leading + c.image.width + c.padding + c.title.width + c.insets.trailing,
        c.insets.top + std::max(c.image.height, c.title.height) + c.insets.bottom };
}

Size Button::sizeThatFits(Size) const
{
    const LayoutSize size = intrinsicContentSize();
    // The offered size is ignored; the answer is always the intrinsic size.
    return { size.width, size.height };
}

void Button::layoutSubviews()
{
    Control::layoutSubviews();
    attachContentViews();
    Content c = measureContent();
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // In right-to-left layout the leading inset goes on the right-hand side and the trailing inset
    // on the left.
    const Rect area = bounds().inset({ c.insets.top, rtl ? c.insets.trailing : c.insets.leading,
        c.insets.bottom, rtl ? c.insets.leading : c.insets.trailing });
    // A title wider than the room left is cut, the image keeps its size.
    c.title.width = std::max(0.0, std::min(c.title.width, area.width() - c.image.width - c.padding));
    const double total = c.image.width + c.padding + c.title.width;
    double x = area.x();
    // Leading in left-to-right, or Trailing in right-to-left, packs the content against the left
    // edge; the other non-centred cases pack it against the right.
    const bool towardsLeft = (m_alignment == ContentHorizontalAlignment::Leading) != rtl;
    if (m_alignment == ContentHorizontalAlignment::Center)
        x += (area.width() - total) / 2;
    else if (!towardsLeft)
        x += area.width() - total;
    const bool imageFirst
        = (m_configuration ? m_configuration->imagePlacement == ImagePlacement::Leading : true) != rtl;
    const double midY = area.midY();
    // Image and title are each centred vertically on the middle of the inset area.
    const Rect imageRect(imageFirst ? x : x + c.title.width + c.padding, midY - c.image.height / 2,
        c.image.width, c.image.height);
    const Rect titleRect(imageFirst ? x + c.image.width + c.padding : x, midY - c.title.height / 2,
        c.title.width, c.title.height);
    m_imageView->setFrame(imageRect);
    m_titleLabel->setFrame(titleRect);
}

QString Button::accessibilityLabel() const
{
    const QString stored = View::accessibilityLabel();
    // A stored label takes precedence; otherwise accessibility reads the current title.
    return stored.isEmpty() ? currentTitle() : stored;
}

} // namespace velomi
