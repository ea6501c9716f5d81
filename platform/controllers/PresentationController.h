#pragma once

#include "platform/controllers/ControllerTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {

class View;
class ViewController;

struct PresentationStyle {
    double transitionDuration = 0.3;
};

// Carries one modal presentation: puts a container view over the whole window, places the
// presented controller's view in it, runs the transition and the appearance callbacks, and takes
// it all away on dismissal. Subclasses decide the frame and the motion. Holds both controllers
// weakly: the presented controller owns its presentation, the presenter owns what it presents.
class PresentationController : public std::enable_shared_from_this<PresentationController> {
public:
    enum class Phase { Idle, Presenting, Presented, Dismissing };

    virtual ~PresentationController();

    [[nodiscard]] std::shared_ptr<ViewController> presentedViewController() const
    {
        return m_presented.lock();
    }
    [[nodiscard]] std::shared_ptr<ViewController> presentingViewController() const
    {
        return m_presenting.lock();
    }
    // The view over the window that holds the presented view; nullptr while nothing is presented.
    [[nodiscard]] std::shared_ptr<View> containerView() const { return m_container; }
    [[nodiscard]] Phase phase() const { return m_phase; }

    // Whether the presenter's view leaves the screen (and the presenter gets disappear callbacks).
    [[nodiscard]] virtual bool removesPresentersView() const { return false; }

    // Dismisses as the user does (drag, tap outside, Escape): nothing happens when the presented
    // controller is modal in presentation. Returns whether a dismissal started.
    bool dismissByUser();
    // Escape: the presented controller's dismissing control acts as clicked, else dismissByUser().
    bool dismissByEscape();
    // Where keyboard focus goes once the presentation has arrived: the presented controller's
    // preferred view, else the first stop of its view's focus chain; nullptr before then.
    [[nodiscard]] std::shared_ptr<View> initialFocusView() const;

    // Used by ViewController; not for screens.
    void setPresenting(const std::shared_ptr<ViewController>& presenter) { m_presenting = presenter; }
    void runPresentation(Animated animated, std::function<void()> completion);
    void runDismissal(Animated animated, std::function<void()> completion);
    // Lays out the container's contents for its current bounds.
    void containerDidLayout();

protected:
    PresentationController(
        const std::shared_ptr<ViewController>& presented, const PresentationStyle& style = {});

    // Adds the subclass's views to the container and puts the presented view where the
    // transition starts.
    virtual void presentationTransitionWillBegin() = 0;
    // Inside the animation block: where the presentation ends.
    virtual void applyPresentedState() = 0;
    virtual void dismissalTransitionWillBegin() { }
    // Inside the animation block: where the dismissal ends.
    virtual void applyDismissedState() = 0;
    // Places everything for the container's bounds outside transitions.
    virtual void layoutPresentedState() { applyPresentedState(); }
    virtual void presentationTransitionDidEnd() { }
    virtual void dismissalTransitionDidEnd() { }

    [[nodiscard]] Rect containerBounds() const;
    [[nodiscard]] std::shared_ptr<View> presentedView() const;
    // The colour laid over the presenting screen, added to the container. The screen beneath
    // stays still while it fades, so the renderer keeps that picture instead of repainting it.
    [[nodiscard]] std::shared_ptr<View> addDimmingView(const Color& color);
    [[nodiscard]] const PresentationStyle& style() const { return m_style; }

private:
    void finishPresentation(std::function<void()> completion);
    void finishDismissal(std::function<void()> completion);
    void animateOrRun(Animated animated, const std::function<void()>& change, std::function<void()> done);

    PresentationStyle m_style;
    std::weak_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<View> m_container;
    Phase m_phase = Phase::Idle;
    // A dismissal asked for while the presentation was still arriving.
    std::vector<std::function<void()>> m_afterTransition;
    // Completions of dismissals asked for while one was already running.
    std::vector<std::function<void()>> m_afterDismissal;
};

} // namespace velomi
