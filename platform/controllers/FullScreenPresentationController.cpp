/*
 * Covers the container with the presented view and moves it between a hidden state and a shown
 * state, using either alpha or a vertical offset. The presented controller's transition style
 * picks which of the two is used. The transition style, and whether the presenter's view is taken
 * away, are read once from the presented controller at construction. Later changes to that
 * controller's styles therefore do not affect a presentation that already exists.
 */
#include "platform/controllers/FullScreenPresentationController.h"

#include "platform/controllers/ViewController.h"
#include "platform/ui/View.h"

namespace velomi {

std::shared_ptr<FullScreenPresentationController> FullScreenPresentationController::create(
    const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter)
{
    return std::shared_ptr<FullScreenPresentationController>(
        new FullScreenPresentationController(presented, presenter));
}

FullScreenPresentationController::FullScreenPresentationController(
    const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter)
    : PresentationController(presented)
    , m_transition(presented->modalTransitionStyle())
    , m_removesPresenter(presented->modalPresentationStyle() == ModalPresentationStyle::FullScreen)
{
    setPresenting(presenter);
}

void FullScreenPresentationController::presentationTransitionWillBegin()
{
    auto view = presentedView();
    // The view gets the full container frame, then starts in the dismissed state so the presented
    // state can be reached from it.
    containerView()->addSubview(view);
    view->setFrame(containerBounds());
    applyDismissedState();
}

void FullScreenPresentationController::applyPresentedState()
{
    auto view = presentedView();
    if (m_transition == ModalTransitionStyle::CrossDissolve)
        view->setAlpha(1);
    else
        view->setTransform(AffineTransform::identity());
}

void FullScreenPresentationController::applyDismissedState()
{
    auto view = presentedView();
    if (m_transition == ModalTransitionStyle::CrossDissolve)
        view->setAlpha(0);
    else
        view->setTransform(AffineTransform::translation(0, containerBounds().height()));
}

void FullScreenPresentationController::layoutPresentedState()
{
    auto view = presentedView();
    // Both the frame and the state are set again, so after a resize the view fills the new
    // container with no leftover offset or transparency.
    view->setFrame(containerBounds());
    applyPresentedState();
}

} // namespace velomi
