#include "platform/controllers/PresentationQueue.h"

#include "platform/controllers/PresentationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <deque>

namespace velomi {

namespace {

struct Waiting {
    // The bottom of the window that asked: what is waiting is presented from there.
    std::weak_ptr<ViewController> presenter;
    std::shared_ptr<ViewController> controller;
    Animated animated = Animated::Yes;
    PresentationPriority priority = PresentationPriority::Normal;
    std::function<void()> completion;
};

std::deque<Waiting>& waiting()
{
    static std::deque<Waiting> queue;
    return queue;
}

// The controller at the bottom of the presenter's window: below every presentation.
std::shared_ptr<ViewController> baseOf(std::shared_ptr<ViewController> controller)
{
    for (;;) {
        while (auto parent = controller->parent())
            controller = std::move(parent);
        auto presenting = controller->presentingViewController();
        if (!presenting)
            return controller;
        controller = std::move(presenting);
    }
}

// Nothing is presented in the window, nor on its way in or out.
bool wayIsClear(const ViewController& base)
{
    return !base.presentedViewController();
}

// Whether `presenter` cannot present now: what it would present from already presents something,
// or a presentation in its window is coming or going.
bool isBusy(const std::shared_ptr<ViewController>& presenter)
{
    if (presenter->presentedViewController())
        return true;
    for (auto shown = baseOf(presenter)->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
        const auto presentation = shown->presentationController();
        if (presentation && presentation->phase() != PresentationController::Phase::Presented)
            return true;
        // A controller reports what its root ancestor presents; stop rather than loop on itself.
        if (shown->presentedViewController() == shown)
            break;
    }
    return false;
}

} // namespace

bool PresentationQueue::present(const std::shared_ptr<ViewController>& presenter,
    const std::shared_ptr<ViewController>& controller, Animated animated, PresentationPriority priority,
    std::function<void()> completion)
{
    if (!presenter || !controller)
        return false;
    auto& queue = waiting();
    const auto base = baseOf(presenter);
    // Over a presentation that is up (a composer over a sheet), nothing waiting is passed: what
    // waits is for when the whole window is clear.
    if (!isBusy(presenter) && (queue.empty() || !wayIsClear(*base)))
        return presenter->present(controller, animated, std::move(completion));
    systemLog(QStringLiteral("%@ waits until the presentation on screen has been dismissed"),
        { controller->logName() });
    // Urgent ones go behind the urgent ones already waiting, ahead of all the others.
    const auto at = priority == PresentationPriority::Urgent ? std::find_if(queue.begin(), queue.end(),
                        [](const Waiting& w) { return w.priority != PresentationPriority::Urgent; })
                                                             : queue.end();
    queue.insert(at, Waiting { base, controller, animated, priority, std::move(completion) });
    presentNext();
    return true;
}

bool PresentationQueue::isWaiting(const ViewController& controller)
{
    const auto& queue = waiting();
    return std::any_of(
        queue.begin(), queue.end(), [&](const Waiting& w) { return w.controller.get() == &controller; });
}

void PresentationQueue::presentNext()
{
    auto& queue = waiting();
    while (!queue.empty()) {
        const auto presenter = queue.front().presenter.lock();
        if (!presenter || !presenter->viewIfLoaded() || !presenter->viewIfLoaded()->superview()) {
            systemLog(QStringLiteral("%@ is not presented: the screen that asked for it has gone"),
                { queue.front().controller->logName() });
            queue.pop_front();
            continue;
        }
        if (!wayIsClear(*presenter))
            return;
        Waiting next = std::move(queue.front());
        queue.pop_front();
        presenter->present(next.controller, next.animated, std::move(next.completion));
        return;
    }
}

void PresentationQueue::clear()
{
    waiting().clear();
}

} // namespace velomi
