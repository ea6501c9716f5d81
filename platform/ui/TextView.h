#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"

#include <memory>
#include <optional>

namespace velomi {

class TextViewDelegate;

struct TextViewStyle {
    double fontSize = 12;
    Color textColor = Color::black();
    // The platform's defaults: 8 points above and below the text, 5 points of padding at the
    // ends of every line.
    EdgeInsets textContainerInset { 8, 0, 8, 0 };
    double lineFragmentPadding = 5;
    double selectionAlpha = 0.25;
    double caretWidth = 2;
};

// Editable multi-line text in a scroll view. The text sits inside the text container insets and
// each line inside the line-fragment padding. With scrolling off the view reports the height its
// text needs as its intrinsic height. The delegate hears of edits made by the user only; setText
// tells nobody.
class TextView : public ScrollView, public KeyboardResponder {
public:
    static std::shared_ptr<TextView> create(const TextViewStyle& style = {});
    ~TextView() override;

    // --- Content
    [[nodiscard]] const QString& text() const { return m_model.text(); }
    [[nodiscard]] bool hasText() const { return !m_model.text().isEmpty(); }
    // A write by code: the caret goes to the end, undo history is dropped, no delegate call.
    void setText(const QString& text);
    [[nodiscard]] const Font& font() const { return m_font; }
    void setFont(const Font& font);
    [[nodiscard]] Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] const EdgeInsets& textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    [[nodiscard]] double lineFragmentPadding() const { return m_padding; }
    void setLineFragmentPadding(double padding);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }

    [[nodiscard]] std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Editing
    [[nodiscard]] bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    [[nodiscard]] const TextEditingModel& editingModel() const { return m_model; }
    void setSelectedRange(int start, int end);
    void selectAll();
    void copy();
    void cut();
    void paste();
    // Where the caret is drawn, in the view's bounds (content) coordinates; nothing when not editing.
    [[nodiscard]] std::optional<Rect> caretRect() const;
    // Where the text's first line starts, in content coordinates.
    [[nodiscard]] Point textOrigin() const;

    // The size the text needs at `size.width` (clamped at 0), insets and padding included,
    // whether scrolling is on or off.
    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] LayoutSize intrinsicContentSize() const override;

    // --- KeyboardResponder
    View& responderView() override { return *this; }
    [[nodiscard]] bool canBecomeFirstResponder() const override;
    [[nodiscard]] bool canResignFirstResponder() const override;
    bool keyPressed(const QKeyEvent& event) override;
    void inputMethodEvent(const QInputMethodEvent& event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Paints the text, selection and caret; called by the view's text surface.
    void drawText(QPainter& painter) const;

protected:
    explicit TextView(const TextViewStyle& style);

    void layoutSubviews() override;
    bool refreshIntrinsicSizeForSolvedWidth() override;
    void tintColorDidChange() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    [[nodiscard]] double textWidth(double viewWidth) const;
    [[nodiscard]] TextEditingLayoutRequest layoutRequest(double width) const;
    const TextEditingModelLayout& editingLayout() const;
    [[nodiscard]] int modelPositionAt(Point contentPoint) const;
    [[nodiscard]] int caretDisplayIndex() const;
    void contentDidChange();
    void textDidChangeByUser();
    void selectionDidChange();
    void scrollToCaret();
    void updateSurface();

    TextViewStyle m_style;
    TextEditingModel m_model { TextLineMode::MultiLine };
    mutable TextEditingModelLayout m_layout;
    mutable bool m_layoutValid = false;
    mutable double m_layoutWidth = -1;
    Font m_font;
    Color m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    EdgeInsets m_inset;
    double m_padding = 0;
    bool m_editable = true;
    KeyboardType m_keyboardType = KeyboardType::Default;
    std::weak_ptr<TextViewDelegate> m_delegate;
    bool m_editing = false;
    std::optional<double> m_goalX;
    double m_intrinsicWidth = -1; // the width the intrinsic height was measured for
    std::shared_ptr<View> m_surface;
    enum class TouchMode { None, Tap, Select };
    TouchMode m_touchMode = TouchMode::None;
};

} // namespace velomi
