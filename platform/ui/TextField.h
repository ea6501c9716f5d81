#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"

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
class TextField : public Control, public KeyboardResponder {
public:
    static std::shared_ptr<TextField> create(const TextFieldStyle& style = {});
    ~TextField() override;

    // --- Content
    [[nodiscard]] const QString& text() const { return m_model.text(); }
    [[nodiscard]] bool hasText() const { return !m_model.text().isEmpty(); }
    // A write by code: the caret goes to the end, undo history is dropped, no event is sent.
    void setText(const QString& text);
    [[nodiscard]] const Font& font() const { return m_font; }
    void setFont(const Font& font);
    [[nodiscard]] Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);

    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    // Runs without a font or colour use the field's font and the placeholder grey.
    [[nodiscard]] const std::optional<AttributedText>& attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(const AttributedText& placeholder);

    [[nodiscard]] TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    [[nodiscard]] TextFieldBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextFieldBorderStyle style);
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    [[nodiscard]] TextContentType textContentType() const { return m_contentType; }
    void setTextContentType(TextContentType type) { m_contentType = type; }

    [[nodiscard]] std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Editing
    // A field disabled while editing stops editing.
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    // The editing state (selection, marked text, undo) for inspection.
    [[nodiscard]] const TextEditingModel& editingModel() const { return m_model; }
    void setSelectedRange(int start, int end);
    void selectAll();
    void copy();
    void cut();
    void paste();

    // --- Geometry (bounds coordinates); the text never runs under a visible clear button
    [[nodiscard]] virtual Rect textRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect editingRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect placeholderRect(const Rect& bounds) const;
    [[nodiscard]] virtual Rect clearButtonRect(const Rect& bounds) const;
    [[nodiscard]] bool isClearButtonVisible() const;
    // Where the caret is drawn (bounds coordinates); nothing when not editing.
    [[nodiscard]] std::optional<Rect> caretRect() const;

    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    // The label set, else the placeholder; the accessibility value is the text.
    [[nodiscard]] QString accessibilityLabel() const override;

    // --- KeyboardResponder
    View& responderView() override { return *this; }
    [[nodiscard]] bool canBecomeFirstResponder() const override;
    [[nodiscard]] bool canResignFirstResponder() const override;
    bool keyPressed(const QKeyEvent& event) override;
    void inputMethodEvent(const QInputMethodEvent& event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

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
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    [[nodiscard]] Rect activeTextRect() const;
    [[nodiscard]] TextEditingLayoutRequest layoutRequest(double width) const;
    // Lays out the display text when it changed; a cache, so callable from const paths.
    const TextEditingModelLayout& editingLayout() const;
    [[nodiscard]] Point textOrigin() const;
    [[nodiscard]] int modelPositionAt(Point point) const;
    void textDidChangeByUser();
    void selectionDidChange();
    void contentDidChange();
    void scrollToCaret();
    void clearByUser();
    void returnPressed();
    void drawClearButton(QPainter& painter, const Rect& rect) const;

    TextFieldStyle m_style;
    TextEditingModel m_model { TextLineMode::SingleLine };
    mutable TextEditingModelLayout m_layout;
    mutable bool m_layoutValid = false;
    Font m_font;
    Color m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    QString m_placeholder;
    std::optional<AttributedText> m_attributedPlaceholder;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    TextFieldBorderStyle m_borderStyle = TextFieldBorderStyle::None;
    KeyboardType m_keyboardType = KeyboardType::Default;
    TextContentType m_contentType = TextContentType::Unspecified;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    bool m_editing = false;
    // Horizontal scroll of text wider than its rectangle, in points.
    double m_scrollX = 0;
    std::optional<double> m_goalX;
    enum class TouchMode { None, Tap, Select, Clear };
    TouchMode m_touchMode = TouchMode::None;
};

} // namespace velomi
