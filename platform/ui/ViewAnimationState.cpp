/*
 * Moves each view's layer values from what is on screen towards the view's model values over time,
 * and tracks when each animation block's completion may run. Inside a block, a view setter calls
 * animate, which records a Running entry, shows the starting value and registers one Animator
 * frame callback for the view. Each tick calls step, which interpolates every entry, ends the ones
 * past their duration, tells their AnimationGroup, and returns whether the callback should stay.
 * An AnimationGroup counts started and ended animations and, once sealed, enqueues its completion
 * through Animator. The block stack is a single static vector, so push and pop must nest.
 */
#include "platform/ui/ViewAnimationState.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Interpolation.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace velomi {

namespace detail {

AnimationGroup::AnimationGroup(std::function<void(bool)> completion)
    : m_completion(std::move(completion))
{
}

// m_finished is ANDed, so one cut-short animation makes the whole block report false. Example: two
// animations, one cancelled: true && false gives false.
void AnimationGroup::animationEnded(bool finished)
{
    --m_outstanding;
    m_finished = m_finished && finished;
    finishIfDone();
}

void AnimationGroup::seal()
{
    m_sealed = true;
    finishIfDone();
}

void AnimationGroup::finishIfDone()
{
    // Until seal the block's closure may still start animations. m_done keeps the completion from
    // being enqueued more than once.
    if (!m_sealed || m_outstanding > 0 || m_done)
        return;
    m_done = true;
    if (!m_completion)
        return;
    // Completions run from the clock's tick, never from inside the setter or tree change that
    // ended the animation.
    Animator::enqueue(
        [completion = std::move(m_completion), finished = m_finished] { completion(finished); });
}

namespace {
std::vector<AnimationBlock>& blocks()
{
    // One stack for all views, so nested blocks from any view share it.
    static std::vector<AnimationBlock> stack;
    return stack;
}
} // namespace

const AnimationBlock* AnimationContext::current()
{
    const auto& stack = blocks();
    // A suppressed top entry hides every outer block too.
    if (stack.empty() || stack.back().suppressed)
        return nullptr;
    return &stack.back();
}

void AnimationContext::push(AnimationBlock block)
{
    blocks().push_back(std::move(block));
}

void AnimationContext::pop()
{
    blocks().pop_back();
}

} // namespace detail

using detail::AnimatedProperty;
using detail::AnimatedValue;

ViewAnimationState::ViewAnimationState(View& view)
    : m_view(view)
{
}

void ViewAnimationState::animate(AnimatedProperty property, const detail::AnimationBlock& block)
{
    // Read before cancelling, so a retargeted animation starts from the interpolated value now on
    // screen, not from the old model.
    const AnimatedValue from = shownValue(property);
    // Keeps at most one Running entry per property; the replaced animation reports finished =
    // false.
    cancel(property);
    const double now = Animator::now();
    block.group->animationStarted();
    // Start is the moment after the delay; a negative delay counts as zero. Example: now 10, delay
    // 0.5, duration 2 gives start 10.5 and an end at 12.5.
    m_running.push_back(
        { property, from, now + std::max(0.0, block.delay), block.duration, block.timing, block.group });
    // Until the delay has passed the old value stays on screen.
    show(property, from);
    // Registers only once while the flag is set; step clears it when nothing is left.
    ensureRegistered();
}

void ViewAnimationState::cancel(AnimatedProperty property)
{
    auto it = std::find_if(
        m_running.begin(), m_running.end(), [&](const Running& r) { return r.property == property; });
    if (it == m_running.end())
        return;
    // Copied first, because erase destroys the entry holding the group's shared_ptr.
    auto group = it->group;
    m_running.erase(it);
    group->animationEnded(false);
}

void ViewAnimationState::endAll()
{
    // Moved out so m_running is already empty while groups are notified; clear leaves the
    // moved-from vector definitely empty.
    auto running = std::move(m_running);
    m_running.clear();
    for (const auto& animation : running) {
        // Unlike cancel, nobody else sets the layer here, so the model is shown.
        showModel(animation.property);
        animation.group->animationEnded(false);
    }
}

bool ViewAnimationState::step(double now)
{
    // Groups are notified only after the loop has finished changing m_running.
    std::vector<std::shared_ptr<detail::AnimationGroup>> ended;
    for (auto it = m_running.begin(); it != m_running.end();) {
        const double elapsed = now - it->start;
        // A zero duration ends on the first tick at or after start.
        if (elapsed >= it->duration) {
            showModel(it->property);
            ended.push_back(it->group);
            it = m_running.erase(it);
            continue;
        }
        // Still within the delay: the starting value shown by animate stays.
        if (elapsed > 0) {
            // Example: elapsed 0.5 of duration 2 passes 0.25 to the timing, which turns it into
            // the eased progress.
            const double t = it->timing.progress(elapsed / it->duration, it->duration);
            // The target is read each tick from the model.
            const AnimatedValue to = modelValue(it->property);
            AnimatedValue value = std::visit(
                [&](const auto& a) -> AnimatedValue {
                    using T = std::decay_t<decltype(a)>;
                    // shownValue and modelValue give the same alternative for a property, so
                    // std::get matches the type of `from`.
                    return interpolated(a, std::get<T>(to), t);
                },
                it->from);
            show(it->property, value);
        }
        ++it;
    }
    for (const auto& group : ended)
        group->animationEnded(true);
    m_view.requestFrame();
    // Returning false once nothing runs; with the flag cleared the next animate registers a new
    // callback.
    if (m_running.empty())
        m_registered = false;
    return m_registered;
}

std::optional<double> ViewAnimationState::nextDeadline() const
{
    std::optional<double> earliest;
    for (const auto& animation : m_running) {
        // start already includes the delay, so this is when the animation ends.
        const double end = animation.start + animation.duration;
        if (!earliest || end < *earliest)
            earliest = end;
    }
    return earliest;
}

void ViewAnimationState::ensureRegistered()
{
    if (m_registered)
        return;
    m_registered = true;
    // The callbacks hold only a weak pointer, so they never keep the view alive; once the view or
    // its state is gone they return false or nullopt.
    std::weak_ptr<View> weak = m_view.weak_from_this();
    Animator::addFrameCallback({ weak,
        [weak](double now) {
            auto view = weak.lock();
            return view && view->m_animations && view->m_animations->step(now);
        },
        [weak]() -> std::optional<double> {
            auto view = weak.lock();
            if (!view || !view->m_animations)
                return std::nullopt;
            return view->m_animations->nextDeadline();
        } });
}

AnimatedValue ViewAnimationState::shownValue(AnimatedProperty property) const
{
    const Layer& layer = *m_view.m_layer;
    switch (property) {
    case AnimatedProperty::Position:
        return layer.position();
    case AnimatedProperty::Bounds:
        return layer.bounds();
    case AnimatedProperty::Opacity:
        return layer.opacity();
    case AnimatedProperty::Transform:
        return layer.transform();
    case AnimatedProperty::BackgroundColor:
        // From no colour, fade in the target's hue rather than passing through black.
        if (auto shown = layer.backgroundColor())
            return *shown;
        return m_view.m_backgroundColor.value_or(Color::clear()).withAlpha(0);
    }
    // Reached only for a value outside the enumerators.
    return 0.0;
}

AnimatedValue ViewAnimationState::modelValue(AnimatedProperty property) const
{
    switch (property) {
    case AnimatedProperty::Position:
        return m_view.m_center;
    case AnimatedProperty::Bounds:
        return m_view.m_bounds;
    case AnimatedProperty::Opacity:
        return m_view.m_alpha;
    case AnimatedProperty::Transform:
        return m_view.m_transform;
    case AnimatedProperty::BackgroundColor: {
        if (m_view.m_backgroundColor)
            return *m_view.m_backgroundColor;
        // Without a model colour the target is the shown colour made transparent, so fading out
        // keeps its hue.
        const auto shown = m_view.m_layer->backgroundColor().value_or(Color::clear());
        return shown.withAlpha(0);
    }
    }
    return 0.0;
}

void ViewAnimationState::show(AnimatedProperty property, const AnimatedValue& value)
{
    Layer& layer = *m_view.m_layer;
    switch (property) {
    case AnimatedProperty::Position:
        layer.setPosition(std::get<Point>(value));
        break;
    case AnimatedProperty::Bounds:
        layer.setBounds(std::get<Rect>(value));
        break;
    case AnimatedProperty::Opacity:
        layer.setOpacity(std::get<double>(value));
        break;
    case AnimatedProperty::Transform:
        layer.setTransform(std::get<AffineTransform>(value));
        break;
    case AnimatedProperty::BackgroundColor:
        layer.setBackgroundColor(std::get<Color>(value));
        break;
    }
}

void ViewAnimationState::showModel(AnimatedProperty property)
{
    // The optional model goes to the layer, so when the model has no colour the end state clears
    // the layer colour rather than leaving the transparent colour from modelValue.
    if (property == AnimatedProperty::BackgroundColor)
        m_view.m_layer->setBackgroundColor(m_view.m_backgroundColor);
    else
        show(property, modelValue(property));
}

} // namespace velomi
