/*
 * Presents an alert over its container. A dimming view and the presented view fill the container,
 * and their alpha moves between 0 when dismissed and 1 when presented. When presentation begins,
 * it also gives the container's superview the dimmed tint. It keeps a weak reference to that view
 * and the tint it should get back. dismissalTransitionDidEnd restores that tint and releases the
 * dimming view.
 */
#include "platform/controllers/AlertPresentationController.h"

#include "platform/controllers/ViewController.h"
#include "platform/ui/View.h"

namespace velomi {

std::shared_ptr<AlertPresentationController> AlertPresentationController::create(
    const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter,
    const AlertPresentationStyle& style)
{
    return std::shared_ptr<AlertPresentationController>(
        new AlertPresentationController(presented, presenter, style));
}

AlertPresentationController::AlertPresentationController(const std::shared_ptr<ViewController>& presented,
    const std::shared_ptr<ViewController>& presenter, const AlertPresentationStyle& style)
    : PresentationController(presented, PresentationStyle { style.duration })
    , m_alertStyle(style)
{
    setPresenting(presenter);
}

void AlertPresentationController::presentationTransitionWillBegin()
{
    auto container = containerView();
    m_dimmingView = addDimmingView(m_alertStyle.dimmingColor);

    auto view = presentedView();
    container->addSubview(view);
    view->setFrame(container->bounds());
    // The alert keeps the tint it had; everything under it greys out.
    const Color tint = container->tintColor();
    view->setTintColor(tint);
    if (auto root = container->superview()) {
        m_tintedRoot = root;
        // A default tint is not saved, so the restore passes an empty optional rather than the
        // default colour.
        if (tint != View::defaultTintColor())
            m_savedTint = tint;
        root->setTintColor(m_alertStyle.dimmedTint);
    }
    // Both views start transparent so the transition can fade them in to the presented state.
    applyDismissedState();
}

void AlertPresentationController::applyPresentedState()
{
    m_dimmingView->setAlpha(1);
    presentedView()->setAlpha(1);
}

void AlertPresentationController::applyDismissedState()
{
    m_dimmingView->setAlpha(0);
    presentedView()->setAlpha(0);
}

void AlertPresentationController::layoutPresentedState()
{
    // Both views are refitted to the current container bounds before being made opaque, so a
    // resize while presented keeps them covering it.
    m_dimmingView->setFrame(containerBounds());
    presentedView()->setFrame(containerBounds());
    applyPresentedState();
}

void AlertPresentationController::dismissalTransitionDidEnd()
{
    if (auto root = m_tintedRoot.lock())
        root->setTintColor(m_savedTint);
    m_dimmingView.reset();
}

} // namespace velomi
