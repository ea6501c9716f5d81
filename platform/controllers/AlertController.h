#pragma once

#include "platform/controllers/AlertAction.h"
#include "platform/controllers/ViewController.h"

#include <optional>
#include <vector>

namespace velomi {

enum class AlertControllerStyle { Alert, ActionSheet };

// An alert (a card in the middle of the window) or an action sheet (a list at the bottom) with a
// title, a message and actions. The actions keep the order in which they were added; the cancel
// action is placed last (or first of two side by side), as people expect to find it. A tapped
// action dismisses the alert, then runs its handler. While an alert is up the window's tint dims.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(
        std::optional<QString> title, std::optional<QString> message, AlertControllerStyle style);

    [[nodiscard]] const std::optional<QString>& alertTitle() const { return m_alertTitle; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
    [[nodiscard]] AlertControllerStyle preferredStyle() const { return m_style; }

    // Adding a second cancel action is a programming error; it is ignored with a log line.
    void addAction(const std::shared_ptr<AlertAction>& action);
    [[nodiscard]] const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }
    // The cancel action, if any.
    [[nodiscard]] std::shared_ptr<AlertAction> cancelAction() const;
    // The action Return chooses; it must be one of actions(). Without one, Return chooses the only
    // enabled action that is not the cancel action, else the only action.
    [[nodiscard]] std::shared_ptr<AlertAction> preferredAction() const { return m_preferredAction.lock(); }
    void setPreferredAction(const std::shared_ptr<AlertAction>& action) { m_preferredAction = action; }
    // The action Escape chooses when there is no cancel action (a "Cancel" that keeps the default
    // style); it must be one of actions().
    [[nodiscard]] std::shared_ptr<AlertAction> dismissingAction() const { return m_dismissingAction.lock(); }
    void setDismissingAction(const std::shared_ptr<AlertAction>& action) { m_dismissingAction = action; }
    // What Return and Escape choose (nullptr: nothing). Escape: the cancel action, else the
    // dismissing action, else the only action.
    [[nodiscard]] std::shared_ptr<AlertAction> returnKeyAction() const;
    [[nodiscard]] std::shared_ptr<AlertAction> escapeKeyAction() const;

    // What a tap on the action's button does: dismiss, then run the handler. Ignored while the alert
    // is not fully on screen or for an action of another alert.
    void triggerAction(const std::shared_ptr<AlertAction>& action);

protected:
    AlertController(std::optional<QString> title, std::optional<QString> message, AlertControllerStyle style);

    void loadView() override;
    std::shared_ptr<PresentationController> makePresentationController(
        const std::shared_ptr<ViewController>& presenter) override;
    bool performKeyCommand(const QKeyEvent& event) override;

    // Focus arrives on the button Return would choose; Escape works its button.
    [[nodiscard]] std::shared_ptr<View> preferredFocusView() const override;
    [[nodiscard]] std::shared_ptr<View> dismissingControl() const override;

private:
    [[nodiscard]] std::shared_ptr<View> buttonFor(const std::shared_ptr<AlertAction>& action) const;

    std::optional<QString> m_alertTitle;
    std::optional<QString> m_message;
    AlertControllerStyle m_style = AlertControllerStyle::Alert;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::weak_ptr<AlertAction> m_preferredAction;
    std::weak_ptr<AlertAction> m_dismissingAction;
    bool m_actionTriggered = false;
};

} // namespace velomi
