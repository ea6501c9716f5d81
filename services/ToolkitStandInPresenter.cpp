#include "services/ToolkitStandInPresenter.h"

#include "platform/controllers/AlertController.h"
#include "platform/controllers/PresentationQueue.h"
#include "platform/controllers/SheetDetent.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/Screen.h"
#include "platform/host/Window.h"
#include "services/StandInSheetViewController.h"

#include <map>

namespace velomi {

namespace {

enum class Form { Alert, ActionSheet, PageSheet, FullScreen };
// Which button answers Escape (an alert's cancel action, a sheet's Cancel, Done or Close). The
// system prompts and the consent form want an answer, so Escape leaves them up.
enum class CancelButton { None, Last };

struct Presentation {
    Form form;
    CancelButton cancel;
};

const std::map<StandInSheet::Kind, Presentation>& presentations()
{
    using Kind = StandInSheet::Kind;
    static const std::map<Kind, Presentation> table {
        { Kind::RatingAlert, { Form::Alert, CancelButton::Last } },
        { Kind::TrackingPrompt, { Form::Alert, CancelButton::None } },
        { Kind::TrackingSettings, { Form::PageSheet, CancelButton::Last } },
        { Kind::ShareSheet, { Form::ActionSheet, CancelButton::Last } },
        { Kind::Interstitial, { Form::FullScreen, CancelButton::Last } },
        { Kind::ConsentForm, { Form::PageSheet, CancelButton::None } },
        { Kind::StoreProduct, { Form::PageSheet, CancelButton::Last } },
        { Kind::MessageComposer, { Form::PageSheet, CancelButton::Last } },
        { Kind::MailComposer, { Form::PageSheet, CancelButton::Last } },
    };
    return table;
}

bool names(const PresentingScreen& over, const ViewController* controller)
{
    // `over` may point at the controller's most derived object or at its ViewController part.
    return over.get() == static_cast<const void*>(controller)
        || over.get() == dynamic_cast<const void*>(controller);
}

std::shared_ptr<ViewController> find(
    const std::shared_ptr<ViewController>& controller, const PresentingScreen& over)
{
    if (!controller)
        return nullptr;
    if (names(over, controller.get()))
        return controller;
    for (const auto& child : controller->children())
        if (auto found = find(child, over))
            return found;
    // Only the presentation this controller makes itself, not the one an ancestor makes for it.
    auto presented = controller->presentedViewController();
    if (presented && presented->presentingViewController() == controller)
        return find(presented, over);
    return nullptr;
}

std::shared_ptr<ViewController> makeAlert(const StandInSheet& sheet, AlertControllerStyle style,
    CancelButton cancel, const StandInPresenter::ActionHandler& onAction)
{
    auto alert = AlertController::create(sheet.title.isEmpty() ? std::nullopt : std::optional(sheet.title),
        sheet.message.isEmpty() ? std::nullopt : std::optional(sheet.message), style);
    const int count = int(sheet.actions.size());
    for (int index = 0; index < count; ++index) {
        const bool isCancel = cancel == CancelButton::Last && index == count - 1;
        // The alert dismisses itself first and runs one handler, once.
        alert->addAction(AlertAction::create(sheet.actions.at(index),
            isCancel ? AlertActionStyle::Cancel : AlertActionStyle::Default, [onAction, index](AlertAction&) {
                if (onAction)
                    onAction(index);
            }));
    }
    return alert;
}

std::shared_ptr<ViewController> makeSheet(const StandInSheet& sheet, Form form, CancelButton cancel,
    const StandInPresenter::ActionHandler& onAction)
{
    // The sheet reports after it has gone; it holds itself only weakly in its own button.
    auto holder = std::make_shared<std::weak_ptr<StandInSheetViewController>>();
    auto controller = StandInSheetViewController::create(sheet, [holder, onAction](int index) {
        auto self = holder->lock();
        if (!self)
            return;
        self->dismiss(Animated::Yes, [onAction, index] {
            if (onAction)
                onAction(index);
        });
    });
    *holder = controller;
    if (cancel == CancelButton::Last && !sheet.actions.isEmpty())
        controller->setDismissingActionIndex(int(sheet.actions.size()) - 1);
    // Only a button closes it, so every presentation ends in exactly one answer.
    controller->setModalInPresentation(true);
    if (form == Form::FullScreen) {
        controller->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
        controller->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
        return controller;
    }
    controller->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    auto sheetPresentation = controller->sheetPresentationController();
    const std::weak_ptr<StandInSheetViewController> weak = controller;
    sheetPresentation->setDetents({ SheetDetent::custom(QStringLiteral("standInSheet.fitting"),
        [weak](const SheetDetentResolutionContext& context) -> std::optional<double> {
            auto self = weak.lock();
            if (!self)
                return std::nullopt;
            // Measured at the width the sheet is about to have; before it has a container, as
            // wide as the screen.
            const double width = context.sheetWidth > 0 ? context.sheetWidth : Screen::mainBounds().width();
            return std::min(context.maximumDetentValue, self->fittingHeight(width));
        }) });
    return controller;
}

} // namespace

std::shared_ptr<ToolkitStandInPresenter> ToolkitStandInPresenter::create()
{
    return std::shared_ptr<ToolkitStandInPresenter>(new ToolkitStandInPresenter());
}

std::shared_ptr<ViewController> ToolkitStandInPresenter::resolve(const PresentingScreen& over)
{
    if (!over) {
        auto key = Application::shared().keyWindow();
        return key ? key->topViewController() : nullptr;
    }
    for (const auto& scene : Application::shared().connectedScenes())
        for (const auto& window : scene->windows())
            if (auto found = find(window->rootViewController(), over))
                return found;
    return nullptr;
}

bool ToolkitStandInPresenter::present(
    const StandInSheet& sheet, const PresentingScreen& over, ActionHandler onAction)
{
    auto presenter = resolve(over);
    if (!presenter)
        return false;
    const auto it = presentations().find(sheet.kind);
    const Presentation presentation
        = it != presentations().end() ? it->second : Presentation { Form::PageSheet, CancelButton::None };
    std::shared_ptr<ViewController> controller;
    switch (presentation.form) {
    case Form::Alert:
        controller = makeAlert(sheet, AlertControllerStyle::Alert, presentation.cancel, onAction);
        break;
    case Form::ActionSheet:
        controller = makeAlert(sheet, AlertControllerStyle::ActionSheet, presentation.cancel, onAction);
        break;
    case Form::PageSheet:
    case Form::FullScreen:
        controller = makeSheet(sheet, presentation.form, presentation.cancel, onAction);
        break;
    }
    // Like the system prompts these stand in for, one asked for while something else is shown
    // waits for its turn.
    return PresentationQueue::present(presenter, controller, Animated::Yes);
}

} // namespace velomi
