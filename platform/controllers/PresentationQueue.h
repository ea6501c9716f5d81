#pragma once

#include "platform/controllers/ControllerTypes.h"

#include <functional>
#include <memory>

namespace velomi {

class ViewController;

// Which of the waiting presentations goes first: an urgent one (a notice that blocks the app)
// ahead of every normal one, otherwise in the order asked.
enum class PresentationPriority { Normal, Urgent };

// Presentations that must not be lost when they meet (several screens asking at launch, say).
// One asked for while its presenter already presents something, or while a presentation in its
// window is coming or going, waits: once everything presented in that window has been dismissed,
// it is presented from the bottom of the window. Waiting is logged. The window's bottom
// controller is held weakly; the waiting controller strongly.
class PresentationQueue {
public:
    // Presents at once when the way is clear and nothing else waits, otherwise `controller` waits
    // its turn. Returns false only when it can never be presented (no presenter, or the toolkit
    // refused it: see ViewController::present). `completion` runs once it is on screen.
    static bool present(const std::shared_ptr<ViewController>& presenter,
        const std::shared_ptr<ViewController>& controller, Animated animated,
        PresentationPriority priority = PresentationPriority::Normal, std::function<void()> completion = {});
    // Whether `controller` is waiting.
    [[nodiscard]] static bool isWaiting(const ViewController& controller);
    // Presents the first waiting presentation whose way is now clear. The toolkit calls it after
    // every dismissal; waiting entries whose presenter is gone are dropped with a log line.
    static void presentNext();
    // Forgets everything waiting (tests).
    static void clear();
};

} // namespace velomi
