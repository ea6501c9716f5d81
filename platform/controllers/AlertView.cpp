/*
 * Builds and lays out the views of an alert or action sheet. configure tears down whatever was
 * built before. It then creates cards holding AlertTextView blocks for the title and message, plus
 * one AlertActionButton per action, all sharing one tap callback. layoutSubviews places them: as
 * one centred card for an alert, or as cards stacked above the bottom safe area for a sheet. In a
 * sheet the cancel action gets its own card and is tracked apart from m_buttons; buttonFor
 * searches both. Buttons keep their own highlight and key-press state and report activation only
 * through the callback.
 */
#include "platform/controllers/AlertView.h"

#include "platform/controllers/AlertController.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/Touch.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velomi {

// A block of centred text that draws itself; its accessibility label is the text.
class AlertTextView : public View {
public:
    static std::shared_ptr<AlertTextView> create(const QString& text, const Font& font, const Color& color)
    {
        auto view = std::shared_ptr<AlertTextView>(new AlertTextView(text, font, color));
        view->enableCustomDrawing();
        return view;
    }

    // Lays the text out at the given width and rounds the used height up, so a frame set from it
    // is never shorter than the text.
    double heightForWidth(double width) const
    {
        TextBlock block(AttributedText(m_text), m_font, m_color);
        block.layout(width, 0);
        return std::ceil(block.usedSize().height);
    }

protected:
    AlertTextView(const QString& text, const Font& font, const Color& color)
        : m_text(text)
        , m_font(font)
        , m_color(color)
    {
        // The text is a single element for screen readers and takes no touches.
        setIsAccessibilityElement(true);
        setAccessibilityLabel(text);
        setAccessibilityTraits(AccessibilityTrait::StaticText);
        setUserInteractionEnabled(false);
    }

    // The text is laid out again at the rect's width on every draw, centred.
    void draw(QPainter& painter, const Rect& rect) const override
    {
        TextBlock block(AttributedText(m_text), m_font, m_color);
        block.layout(rect.width(), 0);
        block.draw(painter, rect, TextAlignment::Center, false);
    }

private:
    QString m_text;
    Font m_font;
    Color m_color;
};

// One action's button: highlights under the finger and reports a touch that lifts inside it.
class AlertActionButton : public View {
public:
    // Bit flags for which hairlines to draw, combined with |; Top | Left draws both.
    enum Edge { None = 0, Top = 1, Left = 2 };

    static std::shared_ptr<AlertActionButton> create(const std::shared_ptr<AlertAction>& action,
        const Font& font, const AlertViewStyle& style,
        std::function<void(const std::shared_ptr<AlertAction>&)> onTap)
    {
        auto view = std::shared_ptr<AlertActionButton>(
            new AlertActionButton(action, font, style, std::move(onTap)));
        view->enableCustomDrawing();
        return view;
    }

    [[nodiscard]] const std::shared_ptr<AlertAction>& action() const { return m_action; }

    // Whether the title shows whole on one line at `width`.
    [[nodiscard]] bool titleFits(double width) const
    {
        // Compared against width less padding on both sides: at half of a 270-wide alert with
        // padding 16, a title fits when it measures at most 103.
        TextBlock block(AttributedText(m_action->title()), m_font, Color::black());
        block.layout(0, 1);
        return block.usedSize().width <= width - 2 * m_style.padding;
    }

    void setSeparators(int edges)
    {
        // Separators are painted in draw, not as subviews, so a change needs a redraw.
        m_separators = edges;
        setNeedsDisplay();
    }

protected:
    AlertActionButton(const std::shared_ptr<AlertAction>& action, const Font& font,
        const AlertViewStyle& style, std::function<void(const std::shared_ptr<AlertAction>&)> onTap)
        : m_action(action)
        , m_font(font)
        , m_style(style)
        , m_onTap(std::move(onTap))
    {
        setIsAccessibilityElement(true);
        setAccessibilityLabel(action->title());
        // Traits are fixed from the enabled state when the button is made; configure makes new
        // buttons each time it runs.
        setAccessibilityTraits(action->isEnabled()
                ? AccessibilityTraits(AccessibilityTrait::Button)
                : AccessibilityTrait::Button | AccessibilityTrait::NotEnabled);
    }

    void draw(QPainter& painter, const Rect& rect) const override
    {
        // Paint order is highlight, then hairlines along the top and left edges, then the title.
        if (m_highlighted)
            painter.fillRect(rect.toQRectF(), m_style.highlightColor.toQColor());
        const QColor separator = m_style.separatorColor.toQColor();
        if (m_separators & Top)
            painter.fillRect(QRectF(rect.minX(), rect.minY(), rect.width(), m_style.hairline), separator);
        if (m_separators & Left)
            painter.fillRect(QRectF(rect.minX(), rect.minY(), m_style.hairline, rect.height()), separator);
        // Disabled overrides destructive, which overrides the tint.
        Color color = tintColor();
        if (m_action->style() == AlertActionStyle::Destructive)
            color = m_style.destructiveColor;
        if (!m_action->isEnabled())
            color = m_style.secondaryTextColor;
        TextBlock block(AttributedText(m_action->title()), m_font, color);
        // The title is kept to one line inside the padding.
        block.layout(rect.width() - 2 * m_style.padding, 1);
        block.draw(painter, rect.insetBy(m_style.padding, 0), TextAlignment::Center, false);
    }

    // A disabled action never highlights, and the other touch handlers also never let it fire.
    void touchesBegan(const Touch&) override { setHighlighted(m_action->isEnabled()); }
    void touchesMoved(const Touch& touch) override
    {
        setHighlighted(m_action->isEnabled() && bounds().contains(touch.location(*this)));
    }
    void touchesEnded(const Touch& touch) override
    {
        // Fires only when the finger lifts inside the bounds; dragging out and lifting there
        // cancels the tap.
        const bool inside = bounds().contains(touch.location(*this));
        setHighlighted(false);
        if (inside && m_action->isEnabled() && m_onTap) {
            // The button and callback are held for the call because the callback can reconfigure
            // the AlertView, which removes this button from its superview and from m_buttons.
            auto self = shared_from_this();
            const auto onTap = m_onTap;
            onTap(m_action);
        }
    }
    void touchesCancelled(const Touch&) override { setHighlighted(false); }

    bool accessibilityActivate() override
    {
        // Screen-reader activation fires directly, with the same checks and keep-alive as a tap;
        // false reports that nothing happened.
        if (!m_action->isEnabled() || !m_onTap)
            return false;
        auto self = shared_from_this();
        const auto onTap = m_onTap;
        onTap(m_action);
        return true;
    }
    [[nodiscard]] bool canBecomeFocused() const override { return m_action->isEnabled(); }
    [[nodiscard]] PointerStyle pointerStyle() const override
    {
        return m_action->isEnabled() ? PointerStyle::PointingHand : PointerStyle::Automatic;
    }
    // The focus ring follows the bounds with a zero corner radius.
    [[nodiscard]] FocusRingShape focusRingShape() const override { return { bounds(), 0 }; }
    // Space and Return press the button while the key is down and choose it on release.
    bool pressesBegan(const QKeyEvent& event) override
    {
        if (!isActivationKey(event) || !m_action->isEnabled())
            return View::pressesBegan(event);
        // An auto-repeat keeps the recorded key, so only the first press decides which key's
        // release counts.
        if (!event.isAutoRepeat())
            m_pressingKey = event.key();
        setHighlighted(true);
        return true;
    }
    bool pressesEnded(const QKeyEvent& event) override
    {
        // Only the release of the key that started the press counts. Pressing Space and releasing
        // Return falls through to the base class.
        if (m_pressingKey == 0 || event.key() != m_pressingKey || event.isAutoRepeat())
            return View::pressesEnded(event);
        m_pressingKey = 0;
        setHighlighted(false);
        if (m_action->isEnabled() && m_onTap) {
            auto self = shared_from_this();
            const auto onTap = m_onTap;
            onTap(m_action);
        }
        return true;
    }

private:
    static bool isActivationKey(const QKeyEvent& event)
    {
        // Keypad is masked out so keypad Enter qualifies; any other modifier disqualifies the key.
        return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return
                || event.key() == Qt::Key_Enter);
    }

    void setHighlighted(bool highlighted)
    {
        // Skips redundant redraws.
        if (m_highlighted == highlighted)
            return;
        m_highlighted = highlighted;
        setNeedsDisplay();
    }

    std::shared_ptr<AlertAction> m_action;
    Font m_font;
    AlertViewStyle m_style;
    std::function<void(const std::shared_ptr<AlertAction>&)> m_onTap;
    int m_separators = None;
    // 0 means no key press is in progress.
    int m_pressingKey = 0;
    bool m_highlighted = false;
};

std::shared_ptr<AlertView> AlertView::create(const AlertViewStyle& style)
{
    return std::shared_ptr<AlertView>(new AlertView(style));
}

AlertView::AlertView(const AlertViewStyle& style)
    : m_style(style)
{
}

std::vector<std::shared_ptr<View>> AlertView::cards() const
{
    std::vector<std::shared_ptr<View>> out;
    // The main card comes first, then the sheet's cancel card when there is one.
    if (m_card)
        out.push_back(m_card);
    if (m_cancelCard)
        out.push_back(m_cancelCard);
    return out;
}

std::shared_ptr<View> AlertView::buttonFor(const std::shared_ptr<AlertAction>& action) const
{
    // The cancel button is checked first because in a sheet it is not in m_buttons; an action with
    // no button here gives nullptr.
    if (m_cancelButton && m_cancelButton->action() == action)
        return m_cancelButton;
    for (const auto& button : m_buttons)
        if (button->action() == action)
            return button;
    return nullptr;
}

void AlertView::configure(const std::optional<QString>& title, const std::optional<QString>& message,
    AlertControllerStyle style, const std::vector<std::shared_ptr<AlertAction>>& actions,
    std::function<void(const std::shared_ptr<AlertAction>&)> onTap)
{
    // Old cards leave the view tree before the members holding them are reset, so a repeated
    // configure starts from nothing.
    for (const auto& card : cards())
        card->removeFromSuperview();
    m_buttons.clear();
    m_cancelButton.reset();
    m_cancelCard.reset();
    m_title.reset();
    m_message.reset();
    // What a screen reader calls and describes the alert by; the texts stay elements to read.
    setAccessibilityLabel(title.value_or(QString()));
    setAccessibilityHint(message.value_or(QString()));

    m_isSheet = style == AlertControllerStyle::ActionSheet;
    auto makeCard = [this] {
        auto card = View::create();
        card->setBackgroundColor(m_style.cardColor);
        card->layer()->setCornerRadius(m_isSheet ? m_style.sheetCornerRadius : m_style.alertCornerRadius);
        // Cards clip their contents, so highlights and separators follow the rounded corners.
        card->setClipsToBounds(true);
        addSubview(card);
        return card;
    };
    m_card = makeCard();

    const double titleSize = m_isSheet ? m_style.sheetHeaderTextSize : m_style.alertTitleSize;
    const double messageSize = m_isSheet ? m_style.sheetHeaderTextSize : m_style.alertMessageSize;
    // In a sheet, title and message share the header size and the secondary colour. An alert uses
    // its own title and message sizes and the main text colour.
    const Color titleColor = m_isSheet ? m_style.secondaryTextColor : m_style.textColor;
    const Color messageColor = m_isSheet ? m_style.secondaryTextColor : m_style.textColor;
    // A missing or empty text creates no view, and layout then treats it as absent.
    if (title && !title->isEmpty()) {
        m_title = AlertTextView::create(*title, Font::system(titleSize, FontWeight::Semibold), titleColor);
        m_card->addSubview(m_title);
    }
    if (message && !message->isEmpty()) {
        m_message = AlertTextView::create(*message, Font::system(messageSize), messageColor);
        m_card->addSubview(m_message);
    }

    const double buttonSize = m_isSheet ? m_style.sheetButtonTextSize : m_style.alertButtonTextSize;
    for (const auto& action : actions) {
        const bool cancel = action->style() == AlertActionStyle::Cancel;
        const Font font = Font::system(buttonSize, cancel ? FontWeight::Semibold : FontWeight::Regular);
        auto button = AlertActionButton::create(action, font, m_style, onTap);
        // Only a sheet moves the cancel button to its own card; in an alert it stays among
        // m_buttons in display order.
        if (cancel && m_isSheet) {
            m_cancelCard = makeCard();
            m_cancelCard->addSubview(button);
            m_cancelButton = button;
        } else {
            m_card->addSubview(button);
            m_buttons.push_back(button);
        }
    }
    // Frames are assigned later, in layoutSubviews.
    setNeedsLayout();
}

void AlertView::layoutSubviews()
{
    View::layoutSubviews();
    // There is nothing to place before the first configure.
    if (!m_card)
        return;
    if (m_isSheet)
        layoutActionSheet();
    else
        layoutAlert();
}

double AlertView::layoutTexts(double textWidth, double verticalMargin)
{
    // Returns the height used from the card's top, margins included, or 0 with no text. A margin
    // of 20, a title of 22, a gap of 4 and a message of 36 give 102.
    if (!m_title && !m_message)
        return 0;
    double y = verticalMargin;
    if (m_title) {
        const double h = m_title->heightForWidth(textWidth);
        m_title->setFrame(Rect(m_style.padding, y, textWidth, h));
        y += h;
    }
    if (m_message) {
        if (m_title)
            y += m_style.textGap;
        const double h = m_message->heightForWidth(textWidth);
        m_message->setFrame(Rect(m_style.padding, y, textWidth, h));
        y += h;
    }
    return y + verticalMargin;
}

void AlertView::layoutAlert()
{
    const double width = m_style.alertWidth;
    const double textWidth = width - 2 * m_style.padding;
    const bool hasText = m_title || m_message;
    // y is where the buttons start.
    double y = layoutTexts(textWidth, m_style.padding + 4);
    // Two buttons share a row only when both titles show whole there; else they stack.
    const bool sideBySide = m_buttons.size() == 2
        && std::all_of(m_buttons.begin(), m_buttons.end(),
            [half = width / 2](const auto& button) { return button->titleFits(half); });
    const double h = m_style.alertButtonHeight;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto& button = m_buttons[i];
        if (sideBySide) {
            // Side by side on a 270-wide card, button 0 sits at x 0 and button 1 at x 135; button
            // 1 also draws a left hairline as the divider.
            button->setFrame(Rect(i * width / 2, y, width / 2, h));
            button->setSeparators(AlertActionButton::Top | (i == 1 ? AlertActionButton::Left : 0));
        } else {
            button->setFrame(Rect(0, y + i * h, width, h));
            // Stacked buttons draw a top hairline, except the first one when no text sits above
            // it.
            button->setSeparators(hasText || i > 0 ? AlertActionButton::Top : AlertActionButton::None);
        }
    }
    if (!m_buttons.empty())
        y += sideBySide ? h : h * double(m_buttons.size());
    const Rect b = bounds();
    // The card is sized to its content and centred in this view.
    m_card->setBounds(Rect(0, 0, width, y));
    m_card->setCenter(b.center());
}

void AlertView::layoutActionSheet()
{
    const EdgeInsets safe = safeAreaInsets();
    const Rect b = bounds();
    // With bounds 390 wide, margin 8 and maximum 400, the width is 374 and the cards start at x 8.
    const double width = std::min(b.width() - 2 * m_style.sheetMargin, m_style.sheetMaxWidth);
    const double x = (b.width() - width) / 2;
    const double textWidth = width - 2 * m_style.padding;
    const bool hasText = m_title || m_message;
    double y = layoutTexts(textWidth, m_style.padding - 2);
    const double h = m_style.sheetButtonHeight;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setFrame(Rect(0, y, width, h));
        m_buttons[i]->setSeparators(hasText || i > 0 ? AlertActionButton::Top : AlertActionButton::None);
        y += h;
    }
    // Cards stack upward from the safe area. With a height of 800, safe bottom 34, margin 8 and
    // button height 57, the cancel card sits at 701 and the main card's bottom at 693.
    double bottom = b.height() - safe.bottom - m_style.sheetMargin;
    if (m_cancelCard) {
        m_cancelCard->setFrame(Rect(x, bottom - h, width, h));
        m_cancelButton->setFrame(Rect(0, 0, width, h));
        bottom -= h + m_style.sheetMargin;
    }
    // The main card's height is the texts plus all its buttons, and its bottom edge is the running
    // bottom value.
    m_card->setFrame(Rect(x, bottom - y, width, y));
}

} // namespace velomi
