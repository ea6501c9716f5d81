#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/AnimationTiming.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace velomi {

class View;

namespace detail {

enum class AnimatedProperty { Position, Bounds, Opacity, Transform, BackgroundColor };
using AnimatedValue = std::variant<Point, Rect, double, AffineTransform, Color>;

// The completion of one animation block: runs once all of the block's animations have ended,
// with finished = false when any of them was cut short.
class AnimationGroup {
public:
    explicit AnimationGroup(std::function<void(bool)> completion);
    void animationStarted() { ++m_outstanding; }
    void animationEnded(bool finished);
    // The block's closure has returned; no more animations join.
    void seal();

private:
    void finishIfDone();

    std::function<void(bool)> m_completion;
    int m_outstanding = 0;
    bool m_finished = true;
    bool m_sealed = false;
    bool m_done = false;
};

// The animation block being run, if any (innermost first).
struct AnimationBlock {
    double duration = 0;
    double delay = 0;
    AnimationTiming timing;
    std::shared_ptr<AnimationGroup> group;
    bool suppressed = false; // performWithoutAnimation
};

class AnimationContext {
public:
    // The block whose changes animate now; nothing outside blocks, inside a suppression, or
    // when animations are disabled.
    static const AnimationBlock* current();
    static void push(AnimationBlock block);
    static void pop();
};

} // namespace detail

// The running animations of one view. The view's model values change at once; this drives the
// layer (what is shown) from the on-screen value to the model over time.
class ViewAnimationState {
public:
    explicit ViewAnimationState(View& view);

    // Starts (or restarts from what is on screen now) the animation of `property` towards the
    // view's model value.
    void animate(detail::AnimatedProperty property, const detail::AnimationBlock& block);
    // Stops the animation of `property`, if any (finished = false); the caller sets the layer.
    void cancel(detail::AnimatedProperty property);
    // Stops everything, showing the model values; completions get finished = false.
    void endAll();
    [[nodiscard]] bool isRunning() const { return !m_running.empty(); }

private:
    struct Running {
        detail::AnimatedProperty property;
        detail::AnimatedValue from;
        double start = 0; // after the delay
        double duration = 0;
        AnimationTiming timing;
        std::shared_ptr<detail::AnimationGroup> group;
    };

    bool step(double now);
    std::optional<double> nextDeadline() const;
    void ensureRegistered();
    detail::AnimatedValue shownValue(detail::AnimatedProperty property) const;
    detail::AnimatedValue modelValue(detail::AnimatedProperty property) const;
    void show(detail::AnimatedProperty property, const detail::AnimatedValue& value);
    void showModel(detail::AnimatedProperty property);

    View& m_view;
    std::vector<Running> m_running;
    bool m_registered = false;
};

} // namespace velomi
