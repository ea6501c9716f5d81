#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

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
class TextView : public ScrollView, public TextInput {
public:
    static std::shared_ptr<TextView> create(const TextViewStyle& style = {});
    ~TextView() override;

    // --- Content (text, font, colour, alignment and keyboard type: TextInput; setText calls no delegate)
    [[nodiscard]] const EdgeInsets& textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    [[nodiscard]] double lineFragmentPadding() const { return m_padding; }
    void setLineFragmentPadding(double padding);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

    [[nodiscard]] std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Editing (first responder, selection, pasteboard and caretRect, in content coordinates: TextInput)
    // Where the text's first line starts, in content coordinates.
    [[nodiscard]] Point textOrigin() const override;

    // The size the text needs at `size.width` (clamped at 0), insets and padding included,
    // whether scrolling is on or off.
    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] LayoutSize intrinsicContentSize() const override;

    // --- Keyboard and pointer
    [[nodiscard]] bool canBecomeFocused() const override;
    [[nodiscard]] PointerStyle pointerStyle() const override;
    [[nodiscard]] std::vector<ContextMenuItem> contextMenuItems(Point location) override;

    // --- KeyboardResponder
    [[nodiscard]] bool canBecomeFirstResponder() const override;
    [[nodiscard]] bool canResignFirstResponder() const override;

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
    [[nodiscard]] bool isInputEnabled() const override;
    [[nodiscard]] Qt::InputMethodHints inputHints() const override;

    [[nodiscard]] double textWidth(double viewWidth) const;
    void scrollToCaret();
    void updateSurface();

    TextViewStyle m_style;
    EdgeInsets m_inset;
    double m_padding = 0;
    bool m_editable = true;
    std::weak_ptr<TextViewDelegate> m_delegate;
    double m_intrinsicWidth = -1; // the width the intrinsic height was measured for
    std::shared_ptr<View> m_surface;
    enum class TouchMode { None, Tap, Select };
    TouchMode m_touchMode = TouchMode::None;
};

} // namespace velomi
