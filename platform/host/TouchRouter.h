#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchDispatcher.h"

#include <memory>
#include <vector>

namespace velomi {

class GestureRecognizer;
class View;

// Turns one pointer's presses, moves and releases into touches for a window's tree: the view hit
// gets the touch through the toolkit's dispatcher (which lets a scroll view take a drag over from
// its content), and the gesture recognizers of the hit view and its ancestors watch it too. The
// first recognizer to begin wins the touch; the view then gets a cancellation. A recognizer gives
// way to a scroll view inside it that can still scroll in the direction of the drag.
class TouchRouter {
public:
    explicit TouchRouter(const std::shared_ptr<View>& root);

    void began(Point location, double timestamp);
    void moved(Point location, double timestamp);
    void ended(Point location, double timestamp);
    void cancelled();
    [[nodiscard]] bool isTracking() const { return m_tracking; }

private:
    Touch makeTouch(TouchPhase phase, Point location, double timestamp);
    void offerToRecognizers(const Touch& touch);
    [[nodiscard]] bool innerScrollViewClaims(const GestureRecognizer& recognizer, Point translation) const;
    void finish();

    std::weak_ptr<View> m_root;
    TouchDispatcher m_dispatcher;
    std::vector<std::shared_ptr<GestureRecognizer>> m_candidates;
    std::shared_ptr<GestureRecognizer> m_winner;
    std::weak_ptr<View> m_hit;
    Point m_start;
    Point m_last;
    bool m_tracking = false;
    bool m_viewCancelled = false;
};

} // namespace velomi
