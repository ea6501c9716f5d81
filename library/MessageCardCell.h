#pragma once

#include "platform/ui/TableViewCell.h"

#include <QString>
#include <functional>
#include <memory>

namespace velomi {

class CardView;
class GradientButton;
class Label;
class PressableButton;

// The message list's one row: a white card with the text and two buttons side by side, "Copy"
// and "Use". The cell holds no message: it shows a text and runs the actions its list gives it,
// which reuse drops until the next configure.
class MessageCardCell : public TableViewCell {
public:
    using Handler = std::function<void()>;

    static inline const QString kReuseIdentifier = QStringLiteral("MessageCardCell");

    static std::shared_ptr<MessageCardCell> create(TableViewCellStyle style, const QString& reuseIdentifier);

    void configure(const QString& text, Handler onCopy, Handler onUse);
    void prepareForReuse() override;
    // The keyboard ring follows the card, not the row around it.
    [[nodiscard]] FocusRingShape focusRingShape() const override;

    void didTapCopy();
    void didTapUse();

    const std::shared_ptr<CardView> cardView;
    const std::shared_ptr<Label> messageLabel;
    const std::shared_ptr<PressableButton> copyButton;
    const std::shared_ptr<GradientButton> useButton;

protected:
    MessageCardCell(TableViewCellStyle style, const QString& reuseIdentifier);

private:
    // Subviews join once the cell is owned.
    void setupCardLayout();

    Handler copyHandler;
    Handler useHandler;
};

} // namespace velomi
