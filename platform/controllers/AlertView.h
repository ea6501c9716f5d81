#pragma once

#include "platform/controllers/AlertAction.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <vector>

namespace velomi {

class AlertActionButton;
class AlertTextView;
enum class AlertControllerStyle;

struct AlertViewStyle {
    double alertWidth = 270;
    double alertCornerRadius = 14;
    double alertButtonHeight = 44;
    double alertTitleSize = 17;
    double alertMessageSize = 13;
    double alertButtonTextSize = 17;
    double sheetMargin = 8;
    double sheetMaxWidth = 420;
    double sheetCornerRadius = 13;
    double sheetButtonHeight = 57;
    double sheetHeaderTextSize = 13;
    double sheetButtonTextSize = 20;
    double padding = 16;
    double textGap = 4;
    double hairline = 0.5;
    Color cardColor = Color(0.97, 0.97, 0.97, 0.98);
    Color highlightColor = Color(0.85, 0.85, 0.87, 1);
    Color separatorColor = Color(0.24, 0.24, 0.26, 0.29);
    Color textColor = Color(0, 0, 0, 1);
    Color secondaryTextColor = Color(0.24, 0.24, 0.26, 0.6);
    Color destructiveColor = Color::fromRgb255(255, 59, 48);
};

// The alert's own drawing: a card of texts and buttons, centred (alert) or along the bottom
// (action sheet), laid out by frames for the size it is given.
class AlertView : public View {
public:
    static std::shared_ptr<AlertView> create(const AlertViewStyle& style = {});

    // `actions` in display order; `onTap` gets the action of a tapped button.
    void configure(const std::optional<QString>& title, const std::optional<QString>& message,
        AlertControllerStyle style, const std::vector<std::shared_ptr<AlertAction>>& actions,
        std::function<void(const std::shared_ptr<AlertAction>&)> onTap);

    // The cards, for presentations that animate them.
    [[nodiscard]] std::vector<std::shared_ptr<View>> cards() const;
    // The button that shows `action`; nullptr for an action the view does not show.
    [[nodiscard]] std::shared_ptr<View> buttonFor(const std::shared_ptr<AlertAction>& action) const;

protected:
    explicit AlertView(const AlertViewStyle& style);
    void layoutSubviews() override;

private:
    void layoutAlert();
    void layoutActionSheet();
    // Frames the title and message from the card's top, `verticalMargin` above and below them
    // (none without either); returns where the buttons start.
    double layoutTexts(double textWidth, double verticalMargin);

    AlertViewStyle m_style;
    bool m_isSheet = false;
    std::shared_ptr<View> m_card;
    std::shared_ptr<View> m_cancelCard;
    std::shared_ptr<AlertTextView> m_title;
    std::shared_ptr<AlertTextView> m_message;
    std::vector<std::shared_ptr<AlertActionButton>> m_buttons;
    std::shared_ptr<AlertActionButton> m_cancelButton;
};

} // namespace velomi
