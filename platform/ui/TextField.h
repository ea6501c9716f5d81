#pragma once

#include "platform/ui/AttributedText.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>

namespace velomi {

class TextFieldDelegate;

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextFieldBorderStyle { None, RoundedRect };

struct TextFieldStyle {
    double fontSize = 17;
    Color textColor = Color::black();
    // The platform's placeholder grey.
    Color placeholderColor = Color::fromRgb255(60, 60, 67, 0.3);
    // The selection is the tint colour at this alpha.
    double selectionAlpha = 0.25;
    double caretWidth = 2;
    double clearButtonDiameter = 17;
    // Gap between the clear button and the trailing edge, and between it and the text.
    double clearButtonMargin = 6;
    // Touches this far around the clear button still hit it.
    double clearButtonTouchSlop = 8;
    Color clearButtonColor = Color::fromRgb255(60, 60, 67, 0.3);
    Color clearButtonGlyphColor = Color::white();
    // Rounded-rect border.
    double roundedRectInset = 7;
    double roundedRectCornerRadius = 5;
    double roundedRectBorderWidth = 0.5;
    Color roundedRectBorderColor = Color::fromRgb255(60, 60, 67, 0.29);
};

// A single-line editable text. Edits by the user send EditingChanged (the clear button included);
// writes by code (setText) send nothing, so code that changes the text and wants observers told
// sends ValueChanged itself. Taking focus sends EditingDidBegin, losing it EditingDidEnd.
//
// The text, placeholder, editing and clear-button rectangles are overridable in bounds
// coordinates. The caret and the selection take the tint colour; a clear tint hides the caret.
class TextField : public Control, public TextInput {
public:
    static std::shared_ptr<TextField> create(const TextFieldStyle& style = {});
    ~TextField() override;

    // --- Content (text, font, colour, alignment and keyboard type: TextInput; setText sends no event)
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    // Runs without a font or colour use the field's font and the placeholder grey.
    [[nodiscard]] const std::optional<AttributedText>& attributedPlaceholder() const
    {
        return m_attributedPlaceholder;
    }
    void setAttributedPlaceholder(const AttributedText& placeholder);

    [[nodiscard]] TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    [[nodiscard]] TextFieldBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextFieldBorderStyle style);
    [[nodiscard]] TextContentType textContentType() const { return m_contentType; }
    void setTextContentType(TextContentType type) { m_contentType = type; }

    [[nodiscard]] std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Editing (first responder, selection and pasteboard: TextInput)
    // A field disabled while editing stops editing.
    void setEnabled(bool enabled) override;

    // --- Geometry (bounds coordinates); the text never runs under a visible clear button
    [[nodiscard]] virtual Rect textRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect editingRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect placeholderRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect clearButtonRect(const Rect& bounds) const;
    [[nodiscard]] bool isClearButtonVisible() const;
    // What a tap on the clear button does (the delegate may refuse); for assistive technology too.
    void clearByUser();

    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    // The label set, else the placeholder; the accessibility value is the text.
    [[nodiscard]] QString accessibilityLabel() const override;

    // --- Keyboard and pointer
    [[nodiscard]] bool canBecomeFocused() const override;
    [[nodiscard]] PointerStyle pointerStyle() const override;
    [[nodiscard]] std::vector<ContextMenuItem> contextMenuItems(Point location) override;

    // --- KeyboardResponder
    [[nodiscard]] bool canBecomeFirstResponder() const override;
    [[nodiscard]] bool canResignFirstResponder() const override;

protected:
    explicit TextField(const TextFieldStyle& style);

    void draw(QPainter& painter, const Rect& rect) const override;
    void tintColorDidChange() override;
    void userInterfaceLayoutDirectionDidChange() override;
    void boundsSizeDidChange(Size oldSize) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool pressesBegan(const QKeyEvent& event) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // --- TextInput
    void contentDidChange() override;
    void textDidChangeByUser() override;
    void selectionDidChange() override;
    void textAlignmentDidChange() override;
    void textNeedsDisplay() override;
    [[nodiscard]] double textLayoutWidth() const override;
    [[nodiscard]] Point textOrigin() const override;
    [[nodiscard]] bool isInputEnabled() const override;
    [[nodiscard]] Qt::InputMethodHints inputHints() const override;
    // Return goes to the field, not into the text.
    bool performOwnCommand(const KeyboardCommand& command) override;

    [[nodiscard]] Rect activeTextRect() const;
    void scrollToCaret();
    void returnPressed();
    void drawClearButton(QPainter& painter, const Rect& rect) const;

    TextFieldStyle m_style;
    QString m_placeholder;
    std::optional<AttributedText> m_attributedPlaceholder;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    TextFieldBorderStyle m_borderStyle = TextFieldBorderStyle::None;
    TextContentType m_contentType = TextContentType::Unspecified;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    // Horizontal scroll of text wider than its rectangle, in points.
    double m_scrollX = 0;
    enum class TouchMode { None, Tap, Select, Clear };
    TouchMode m_touchMode = TouchMode::None;
};

} // namespace velomi
