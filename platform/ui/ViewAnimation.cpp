// The animation half of View: animation blocks and the model-to-layer updates.
#include "platform/graphics/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimationState.h"

namespace velomi {

using detail::AnimatedProperty;
using detail::AnimationBlock;
using detail::AnimationContext;
using detail::AnimationGroup;

// Same as the timing overload with no delay and default timing.
void View::animate(
    double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animate(duration, 0.0, AnimationTiming {}, animations, std::move(completion));
}

// Default timing except for the curve.
void View::animate(double duration, double delay, AnimationCurve curve,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    AnimationTiming timing;
    timing.curve = curve;
    animate(duration, delay, timing, animations, std::move(completion));
}

// Every property animated inside `animations` adds one outstanding animation to `group`. The order
// push, run, pop, seal matters: sealing before the closure ran would find zero outstanding
// animations and finish the group at once.
void View::animate(double duration, double delay, const AnimationTiming& timing,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    auto group = std::make_shared<AnimationGroup>(std::move(completion));
    // A zero-length block still goes through the group so its completion arrives on the next tick.
    const bool instant = duration <= 0 && delay <= 0;
    AnimationContext::push({ duration, delay, timing, group, instant });
    if (animations)
        animations();
    // Pop restores the enclosing block for the caller's code after this call.
    AnimationContext::pop();
    group->seal();
}

void View::animateSpring(double duration, double delay, double dampingRatio, double initialVelocity,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    // Only the timing differs: a spring built from the damping ratio and initial velocity.
    animate(duration, delay, AnimationTiming::spring(dampingRatio, initialVelocity), animations,
        std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    // A suppressed block with no group hides any enclosing block from current(), so setters in
    // `changes` cancel running animations of their property and show the model value.
    AnimationContext::push({ 0, 0, {}, nullptr, true });
    if (changes)
        changes();
    AnimationContext::pop();
}

bool View::hasRunningAnimations() const
{
    // A null state means the view has never animated.
    return m_animations && m_animations->isRunning();
}

void View::removeAllAnimations()
{
    // Shows the model values and reports finished = false to each affected group.
    if (m_animations)
        m_animations->endAll();
}

void View::endAnimationsInSubtree()
{
    // Ends animations on this view and every view below it.
    forEachInSubtree([](View& view) { view.removeAllAnimations(); });
}

ViewAnimationState& View::animationState()
{
    // Created on first use so views that never animate carry no state.
    if (!m_animations)
        m_animations = std::make_unique<ViewAnimationState>(*this);
    return *m_animations;
}

namespace {

// Animates when inside a block, else cancels a running animation of the property and lets
// `showModel` put the value on the layer.
template <class ShowModel>
void applyAnimatable(View& view, ViewAnimationState* state, AnimatedProperty property,
    const std::function<ViewAnimationState&()>& ensureState, ShowModel showModel)
{
    if (const AnimationBlock* block = AnimationContext::current()) {
        // The lock succeeds only for a view owned by a shared_ptr; ensureRegistered needs
        // weak_from_this for its frame callback. A view without shared ownership shows the model
        // at once instead.
        if (view.weak_from_this().lock()) {
            ensureState().animate(property, *block);
            return;
        }
    }
    // With no state there is nothing to cancel.
    if (state)
        state->cancel(property);
    // Runs after cancel, so the model replaces whatever the cancelled animation last showed.
    showModel();
}

} // namespace

void View::applyPosition()
{
    applyAnimatable(
        *this, m_animations.get(), AnimatedProperty::Position,
        [this]() -> ViewAnimationState& { return animationState(); },
        [this] { m_layer->setPosition(m_center); });
    requestFrame();
}

void View::applyBounds()
{
    applyAnimatable(
        *this, m_animations.get(), AnimatedProperty::Bounds,
        [this]() -> ViewAnimationState& { return animationState(); },
        [this] { m_layer->setBounds(m_bounds); });
    requestFrame();
}

void View::applyOpacity()
{
    applyAnimatable(
        *this, m_animations.get(), AnimatedProperty::Opacity,
        [this]() -> ViewAnimationState& { return animationState(); },
        [this] { m_layer->setOpacity(m_alpha); });
    requestFrame();
}

void View::applyTransform()
{
    applyAnimatable(
        *this, m_animations.get(), AnimatedProperty::Transform,
        [this]() -> ViewAnimationState& { return animationState(); },
        [this] { m_layer->setTransform(m_transform); });
    requestFrame();
}

void View::applyBackgroundColor()
{
    applyAnimatable(
        *this, m_animations.get(), AnimatedProperty::BackgroundColor,
        [this]() -> ViewAnimationState& { return animationState(); },
        [this] { m_layer->setBackgroundColor(m_backgroundColor); });
    requestFrame();
}

// The presentation getters read the layer, which holds the mid-animation value on screen, not the
// model members.
Point View::presentationCenter() const
{
    return m_layer->position();
}

Rect View::presentationBounds() const
{
    return m_layer->bounds();
}

Rect View::presentationFrame() const
{
    const Rect bounds = m_layer->bounds();
    // The layer position is the centre, so the box is built around the origin, transformed there,
    // then moved to the centre. With bounds 100x40, position (50,20) and identity:
    // (-50,-20,100,40) becomes (0,0,100,40).
    const Rect local(-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height());
    const AffineTransform transform = m_layer->transform();
    const Rect box = transform.isIdentity() ? local : transform.map(local);
    const Point center = m_layer->position();
    return box.translated(center.x, center.y);
}

double View::presentationAlpha() const
{
    return m_layer->opacity();
}

AffineTransform View::presentationTransform() const
{
    return m_layer->transform();
}

std::optional<Color> View::presentationBackgroundColor() const
{
    return m_layer->backgroundColor();
}

} // namespace velomi
