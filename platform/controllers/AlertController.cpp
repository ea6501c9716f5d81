/*
 * Runs an alert or action sheet. It keeps the actions, builds an AlertView from them in display
 * order, maps Return and Escape to actions, and dismisses before running a chosen action. Button
 * taps, button key presses and the controller's own key commands all end in triggerAction. That
 * method accepts only actions of this alert, only while the alert is fully presented, and only
 * once per showing. m_actionTriggered holds that once-only state; it is cleared in the dismissal
 * completion just before the handler runs. Adding an action after the view has loaded reconfigures
 * the existing view.
 */
#include "platform/controllers/AlertController.h"

#include "platform/controllers/AlertPresentationController.h"
#include "platform/controllers/AlertView.h"
#include "platform/foundation/SystemLog.h"

#include <QKeyEvent>
#include <algorithm>

namespace velomi {

namespace {

// Where each action appears: the cancel action goes first of two side by side in an alert and
// last otherwise; the rest keep the order they were added in.
std::vector<std::shared_ptr<AlertAction>> displayOrder(
    const std::vector<std::shared_ptr<AlertAction>>& actions, AlertControllerStyle style)
{
    std::vector<std::shared_ptr<AlertAction>> out;
    std::shared_ptr<AlertAction> cancel;
    for (const auto& action : actions) {
        if (action->style() == AlertActionStyle::Cancel)
            cancel = action;
        else
            out.push_back(action);
    }
    if (cancel) {
        // The size check counts the cancel action too. In an alert, [Cancel, OK] stays [Cancel,
        // OK], while [OK, Delete, Cancel], or any action sheet, puts Cancel last.
        if (style == AlertControllerStyle::Alert && actions.size() == 2)
            out.insert(out.begin(), cancel);
        else
            out.push_back(cancel);
    }
    return out;
}

} // namespace

std::shared_ptr<AlertController> AlertController::create(
    std::optional<QString> title, std::optional<QString> message, AlertControllerStyle style)
{
    return std::shared_ptr<AlertController>(new AlertController(std::move(title), std::move(message), style));
}

AlertController::AlertController(
    std::optional<QString> title, std::optional<QString> message, AlertControllerStyle style)
    : m_alertTitle(std::move(title))
    , m_message(std::move(message))
    , m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    // The controller's title mirrors the alert title only when one was given.
    if (m_alertTitle)
        setTitle(*m_alertTitle);
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action)
{
    if (!action)
        return;
    // The check runs before appending, so at most one cancel action is ever stored; the log line
    // names the rejected title.
    if (action->style() == AlertActionStyle::Cancel && cancelAction()) {
        systemLog(QStringLiteral("An alert can have only one cancel action; %@ was not added"),
            { action->title() });
        return;
    }
    m_actions.push_back(action);
    // loadView reuses the loaded AlertView and calls configure again, so an alert already on
    // screen gains the new button.
    if (isViewLoaded())
        loadView();
}

std::shared_ptr<AlertAction> AlertController::cancelAction() const
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(),
        [](const auto& a) { return a->style() == AlertActionStyle::Cancel; });
    return it == m_actions.end() ? nullptr : *it;
}

std::shared_ptr<AlertAction> AlertController::returnKeyAction() const
{
    // With OK and Cancel and no preferred action, OK is the only enabled non-cancel candidate.
    // With Save, Discard and Cancel there are two candidates and three actions, so nothing is
    // chosen.
    if (auto preferred = preferredAction(); preferred && preferred->isEnabled())
        return preferred;
    std::vector<std::shared_ptr<AlertAction>> candidates;
    for (const auto& action : m_actions)
        if (action->style() != AlertActionStyle::Cancel && action->isEnabled())
            candidates.push_back(action);
    if (candidates.size() == 1)
        return candidates.front();
    // Reached with zero or several candidates; a lone action, even a cancel action, is chosen if
    // it is enabled.
    return m_actions.size() == 1 && m_actions.front()->isEnabled() ? m_actions.front() : nullptr;
}

std::shared_ptr<AlertAction> AlertController::escapeKeyAction() const
{
    if (auto cancel = cancelAction())
        return cancel;
    // A dismissing action that was never added, or whose weak reference has expired, is skipped.
    if (auto dismissing = dismissingAction();
        dismissing && std::find(m_actions.begin(), m_actions.end(), dismissing) != m_actions.end())
        return dismissing;
    return m_actions.size() == 1 ? m_actions.front() : nullptr;
}

std::shared_ptr<View> AlertController::buttonFor(const std::shared_ptr<AlertAction>& action) const
{
    const auto alertView = std::dynamic_pointer_cast<AlertView>(viewIfLoaded());
    // Returns nullptr before the view loads, for a null action, or for an action the view has no
    // button for.
    return alertView && action ? alertView->buttonFor(action) : nullptr;
}

std::shared_ptr<View> AlertController::preferredFocusView() const
{
    return buttonFor(returnKeyAction());
}

std::shared_ptr<View> AlertController::dismissingControl() const
{
    return buttonFor(escapeKeyAction());
}

bool AlertController::performKeyCommand(const QKeyEvent& event)
{
    // Keypad is masked out so keypad Enter counts as unmodified; any other modifier passes the key
    // to the base class.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return ViewController::performKeyCommand(event);
    std::shared_ptr<AlertAction> action;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        action = returnKeyAction();
        break;
    case Qt::Key_Escape:
        action = escapeKeyAction();
        break;
    default:
        return ViewController::performKeyCommand(event);
    }
    // An alert owns the keyboard: a key it has no choice for still goes nowhere else.
    if (action && !event.isAutoRepeat())
        triggerAction(action);
    return true;
}

void AlertController::loadView()
{
    auto alertView = std::dynamic_pointer_cast<AlertView>(viewIfLoaded());
    if (!alertView) {
        alertView = AlertView::create();
        setView(alertView);
    }
    alertView->configure(m_alertTitle, m_message, m_style, displayOrder(m_actions, m_style),
        [weak = weak_from_this()](const std::shared_ptr<AlertAction>& action) {
            if (auto self = std::static_pointer_cast<AlertController>(weak.lock()))
                self->triggerAction(action);
        });
}

std::shared_ptr<PresentationController> AlertController::makePresentationController(
    const std::shared_ptr<ViewController>& presenter)
{
    // Uses the default AlertPresentationStyle.
    return AlertPresentationController::create(shared_from_this(), presenter);
}

void AlertController::triggerAction(const std::shared_ptr<AlertAction>& action)
{
    // Rejects null and any action that belongs to another alert.
    if (!action || std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return;
    auto presentation = presentationController();
    // One tap per showing: a second tap while the alert fades out does nothing.
    if (m_actionTriggered || !presentation
        || presentation->phase() != PresentationController::Phase::Presented)
        return;
    // The flag is set before dismiss, so a tap arriving during the fade-out is refused.
    m_actionTriggered = true;
    // The completion captures the action by value, so the handler still runs if the controller is
    // gone. The flag is cleared first so the next showing accepts taps again.
    dismiss(Animated::Yes, [weak = weak_from_this(), action] {
        if (auto self = std::static_pointer_cast<AlertController>(weak.lock()))
            self->m_actionTriggered = false;
        action->perform();
    });
}

} // namespace velomi
