/*
 * Implements the view tree, keeping four things in step: the subview vector, the layer tree, the
 * two superview links (a weak_ptr and a raw pointer), and state inherited down the tree (tint,
 * layout direction, content-size generation). Moves between parents follow a fixed order: the old
 * parent's willRemoveSubview, the view's willMoveToSuperview, detach, attach, didMoveToSuperview,
 * then the new parent's didAddSubview. Geometry conversion and hit testing build each level from
 * center, bounds and transform, walking the raw superview chain. Touches, keys and context-menu
 * requests bubble up that chain, and display requests climb it to the root's frame hook.
 */
#include "platform/ui/View.h"

#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimationState.h"

#include <algorithm>
#include <unordered_set>

namespace velomi {

namespace {

// Views at or below this alpha are treated as invisible by hit testing.
constexpr double kHitTestMinimumAlpha = 0.01;

} // namespace

std::shared_ptr<View> View::create()
{
    // The constructor is protected, so std::make_shared cannot reach it; the object is created
    // with new and then wrapped.
    return std::shared_ptr<View>(new View());
}

// A null layer is replaced with Layer::create(), so subclasses may pass nothing.
View::View(std::shared_ptr<Layer> layer)
    : m_layer(layer ? std::move(layer) : Layer::create())
{
}

View::~View()
{
    // Subviews that other owners keep alive would otherwise hold a raw pointer to this dead view
    // through m_superviewPointer.
    if (m_animations)
        m_animations->endAll();
    // Subviews kept alive elsewhere must not point at a dead parent.
    for (const auto& view : m_subviews)
        view->m_superviewPointer = nullptr;
}

// --- Tree

void View::addSubview(const std::shared_ptr<View>& view)
{
    insertSubview(view, m_subviews.size());
}

// Within the same parent, the index refers to the list before removal. With [A,B,C], moving A (old
// index 0) to index 3 erases it to give [B,C], lowers the index to 2 and appends, giving [B,C,A].
// Moving C (2) to 0 needs no adjustment and gives [C,A,B].
void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    // A cycle would keep the tree alive forever and recurse without end in layout and drawing.
    Q_ASSERT(view && view.get() != this && !isDescendant(view.get()));
    // isDescendant(view) is true when `view` is this view or one of its ancestors, which is the
    // case that would form a cycle. Q_ASSERT disappears in release builds, so the same test
    // repeats as a guard.
    if (!view || view.get() == this || isDescendant(view.get()))
        return;
    // shared_from_this() requires this view to be owned by a shared_ptr already; it throws
    // std::bad_weak_ptr otherwise.
    auto self = shared_from_this();
    auto oldSuperview = view->superview();
    if (oldSuperview.get() == this) {
        // Reordering among siblings: no tree change, no hooks.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        const auto oldIndex = std::size_t(it - m_subviews.begin());
        m_subviews.erase(it);
        if (index > oldIndex)
            --index;
        m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(std::min(index, m_subviews.size())), view);
        syncLayerOrder();
        return;
    }
    // The old parent hears about the removal while the view is still its child. The view hears of
    // its new parent before it is unlinked from the old one.
    if (oldSuperview)
        oldSuperview->willRemoveSubview(view);
    view->willMoveToSuperview(self);
    // Detaching before attaching keeps the view from sitting in two subview lists at once.
    if (oldSuperview)
        oldSuperview->detachSubview(view.get());
    attachSubview(view, index);
    view->didMoveToSuperview();
    didAddSubview(view);
}

// An unknown sibling gives end(), so the view is appended on top.
void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling)
{
    auto it = std::find_if(
        m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == sibling; });
    insertSubview(view, std::size_t(it - m_subviews.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling)
{
    auto it = std::find_if(
        m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == sibling; });
    insertSubview(
        view, it == m_subviews.end() ? m_subviews.size() : std::size_t(it - m_subviews.begin()) + 1);
}

void View::bringSubviewToFront(const View* view)
{
    auto it
        = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    // insertSubview erases this very vector element, so it needs a separate copy of the
    // shared_ptr; the reference into the vector would dangle.
    auto keep = *it;
    insertSubview(keep, m_subviews.size());
}

void View::sendSubviewToBack(const View* view)
{
    auto it
        = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    insertSubview(keep, 0);
}

// The index is clamped, so any value past the end appends. Both superview links are set before the
// draw hooks are installed and the inherited state is pushed down.
void View::attachSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(index), view);
    view->m_superview = weak_from_this();
    view->m_superviewPointer = this;
    view->installDrawHook();
    installDrawHook();
    // Automatic pins are relative to the parent: set them afresh under the new one.
    if (view->hasAutomaticFrame())
        view->clearAutomaticFrame();
    syncLayerOrder();
    view->markLayoutTreeChanged();
    // A view with its own tint keeps it under any parent, so only an inheriting view can see its
    // effective tint change.
    if (!view->m_tintColor)
        view->propagateTintChange();
    if (view->m_semantic == SemanticContentAttribute::Unspecified)
        view->propagateLayoutDirectionChange();
    // The view catches up only when the new parent's content-size generation differs from its own.
    view->catchUpContentSizeCategory();
    setNeedsLayout();
}

void View::detachSubview(View* view)
{
    auto it
        = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    // This parent may hold the last reference to the view; `keep` holds it alive through the erase
    // so that `view` stays valid.
    auto keep = *it;
    // Constraints and engine membership are dropped first, while the superview links still
    // describe the old tree.
    view->releaseExternalConstraints();
    view->leaveEngine();
    m_subviews.erase(it);
    view->m_superview.reset();
    view->m_superviewPointer = nullptr;
    if (view->hasAutomaticFrame())
        view->clearAutomaticFrame();
    view->m_layer->removeFromSuperlayer();
    setNeedsLayout();
}

void View::removeFromSuperview()
{
    auto parent = superview();
    if (!parent)
        return;
    // Keeps this view alive after the parent drops its shared_ptr in detachSubview.
    auto self = shared_from_this();
    parent->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    endAnimationsInSubtree();
    parent->detachSubview(this);
    // With no ancestors left, an inheriting view falls back to the default tint and to left to
    // right, so its subtree is told.
    if (!m_tintColor)
        propagateTintChange();
    if (m_semantic == SemanticContentAttribute::Unspecified)
        propagateLayoutDirectionChange();
    didMoveToSuperview();
}

// The desired order is: sublayers that belong to neither a subview nor an overlay, then the
// subviews' layers, then the overlays. With sublayers [S, L1, L2], subviews [V2, V1] and overlay
// O, the desired order is [S, L2, L1, O].
void View::syncLayerOrder()
{
    // The view's own sublayers first, then the subviews' layers in subview order, then overlays.
    std::unordered_set<const Layer*> placed;
    for (const auto& view : m_subviews)
        placed.insert(view->m_layer.get());
    for (const auto& overlay : m_overlayLayers)
        placed.insert(overlay.get());
    std::vector<std::shared_ptr<Layer>> desired;
    desired.reserve(m_layer->sublayers().size() + m_subviews.size());
    for (const auto& layer : m_layer->sublayers())
        if (!placed.count(layer.get()))
            desired.push_back(layer);
    for (const auto& view : m_subviews)
        desired.push_back(view->m_layer);
    for (const auto& overlay : m_overlayLayers)
        desired.push_back(overlay);
    // Only positions that differ call insertSublayer, so an order that is already right costs no
    // layer changes.
    for (std::size_t i = 0; i < desired.size(); ++i) {
        // Read anew on each step because insertSublayer changes the list.
        const auto& current = m_layer->sublayers();
        if (i < current.size() && current[i] == desired[i])
            continue;
        m_layer->insertSublayer(desired[i], i);
    }
}

void View::addOverlayLayer(const std::shared_ptr<Layer>& layer)
{
    // Null and already-added overlays are ignored, so repeated calls are harmless.
    if (!layer || std::find(m_overlayLayers.begin(), m_overlayLayers.end(), layer) != m_overlayLayers.end())
        return;
    m_overlayLayers.push_back(layer);
    syncLayerOrder();
}

bool View::isDescendant(const View* ancestor) const
{
    // Follows raw pointers without locking weak references; the cost grows with depth.
    for (const View* v = this; v; v = v->m_superviewPointer)
        if (v == ancestor)
            return true;
    return false;
}

std::shared_ptr<View> View::rootView()
{
    auto view = shared_from_this();
    while (auto parent = view->superview())
        view = parent;
    return view;
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // Pre-order, and the first match wins. m_tag starts at 0, so viewWithTag(0) returns this view
    // unless it was given another tag.
    if (m_tag == tag)
        return shared_from_this();
    for (const auto& sub : m_subviews)
        if (auto hit = sub->viewWithTag(tag))
            return hit;
    return nullptr;
}

std::shared_ptr<View> View::viewWithAccessibilityIdentifier(const QString& identifier)
{
    if (m_accessibilityIdentifier == identifier)
        return shared_from_this();
    for (const auto& sub : m_subviews)
        if (auto hit = sub->viewWithAccessibilityIdentifier(identifier))
            return hit;
    return nullptr;
}

void View::forEachInSubtree(const std::function<void(View&)>& action)
{
    action(*this);
    // Iterates over a copy, so `action` may add or remove subviews of this view without breaking
    // the loop.
    const auto children = m_subviews;
    for (const auto& sub : children)
        sub->forEachInSubtree(action);
}

// --- Geometry

Rect View::frame() const
{
    // The box is centred on the origin, so the transform turns it about the view's centre; the
    // bounds origin plays no part. Bounds 100×40 with centre (50,20) and an identity transform
    // give the frame (0,0,100,40).
    const Rect local(-m_bounds.width() / 2, -m_bounds.height() / 2, m_bounds.width(), m_bounds.height());
    const Rect box = m_transform.isIdentity() ? local : m_transform.map(local);
    return box.translated(m_center.x, m_center.y);
}

void View::setFrame(const Rect& frame)
{
    setCenter(frame.center());
    // The frame's size is used as the bounds size as it stands, even when a transform is set; the
    // bounds origin is kept.
    setBounds(Rect(m_bounds.origin, frame.size));
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == m_bounds)
        return;
    const Size oldSize = m_bounds.size;
    m_bounds = bounds;
    applyBounds();
    markLayoutDirty();
    // A change of origin alone (scrolling) only applies the bounds and marks the engine dirty.
    // Layout, redraw and boundsSizeDidChange run only for a new size.
    if (oldSize != bounds.size) {
        setNeedsLayout();
        setNeedsDisplay();
        boundsSizeDidChange(oldSize);
    }
}

void View::setCenter(Point center)
{
    if (center == m_center)
        return;
    m_center = center;
    applyPosition();
    markLayoutDirty();
}

void View::setTransform(const AffineTransform& transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    applyTransform();
}

// At each level the point is made relative to the centre (the bounds origin and half the size are
// removed), transformed, then offset by the centre. Bounds (0,0,100,40) at centre (60,30): (10,10)
// becomes (-40,-10), then (20,20). If `to` is not an ancestor, the loop reaches window space and
// convertFrom descends into `to`.
Point View::convert(Point point, const View* to) const
{
    // Up to the window space, then down into `to`.
    Point p = point;
    for (const View* v = this; v; v = v->m_superviewPointer) {
        if (v == to)
            return p;
        const Point local { p.x - v->m_bounds.x() - v->m_bounds.width() / 2,
            p.y - v->m_bounds.y() - v->m_bounds.height() / 2 };
        p = v->m_transform.map(local) + v->m_center;
    }
    return to ? to->convertFrom(p, nullptr) : p;
}

Point View::convertFrom(Point point, const View* from) const
{
    if (from)
        return from->convert(point, this);
    // The chain runs from this view up to the root; it is applied root first to undo each level in
    // turn.
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->m_superviewPointer)
        chain.push_back(v);
    Point p = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const View* v = *it;
        // A transform that cannot be inverted (zero scale) is replaced with a default-constructed
        // one, the value a new view starts with.
        const auto inverse = v->m_transform.inverted().value_or(AffineTransform {});
        const Point local = inverse.map(p - v->m_center);
        p = { local.x + v->m_bounds.x() + v->m_bounds.width() / 2,
            local.y + v->m_bounds.y() + v->m_bounds.height() / 2 };
    }
    return p;
}

Rect View::convert(const Rect& rect, const View* to) const
{
    // All four corners are mapped, and their bounding box is returned, so a rotated rectangle
    // comes back as the axis-aligned box that encloses it.
    const Point corners[] = { rect.origin, { rect.maxX(), rect.minY() }, { rect.minX(), rect.maxY() },
        { rect.maxX(), rect.maxY() } };
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const Point p = convert(corners[i], to);
        // The first corner seeds all four extremes.
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- Appearance

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    m_layer->setHidden(hidden);
    if (auto parent = superview())
        parent->subviewHiddenDidChange(*this);
}

void View::setAlpha(double alpha)
{
    // Clamping comes before the equality check: 1.5 becomes 1, so setting 1.5 on an opaque view
    // changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    applyOpacity();
}

void View::setBackgroundColor(std::optional<Color> color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    applyBackgroundColor();
}

bool View::clipsToBounds() const
{
    // The clip flag lives only on the layer.
    return m_layer->masksToBounds();
}

void View::setClipsToBounds(bool clips)
{
    m_layer->setMasksToBounds(clips);
}

Color View::defaultTintColor()
{
    // The toolkit's standard accent blue.
    return Color::fromRgb255(0, 122, 255);
}

Color View::tintColor() const
{
    for (const View* v = this; v; v = v->m_superviewPointer)
        if (v->m_tintColor)
            return *v->m_tintColor;
    return defaultTintColor();
}

void View::setTintColor(std::optional<Color> color)
{
    if (color == m_tintColor)
        return;
    // Only a change in the effective tint notifies. Clearing an own tint equal to the parent's
    // tint notifies nobody.
    const Color before = tintColor();
    m_tintColor = color;
    if (tintColor() != before)
        propagateTintChange();
}

// Recursion stops at subviews with their own tint, whose effective tint cannot have changed.
void View::propagateTintChange()
{
    tintColorDidChange();
    const auto children = m_subviews;
    for (const auto& sub : children)
        if (!sub->m_tintColor)
            sub->propagateTintChange();
}

void View::setSemanticContentAttribute(SemanticContentAttribute attribute)
{
    if (attribute == m_semantic)
        return;
    const auto before = effectiveUserInterfaceLayoutDirection();
    m_semantic = attribute;
    if (effectiveUserInterfaceLayoutDirection() != before)
        propagateLayoutDirectionChange();
}

void View::setAccessibilitySettings(std::shared_ptr<const AccessibilitySettings> settings)
{
    m_accessibilitySettings = std::move(settings);
}

const AccessibilitySettings& View::accessibilitySettings() const
{
    for (const View* v = this; v; v = v->m_superviewPointer)
        if (v->m_accessibilitySettings)
            return *v->m_accessibilitySettings;
    // Shared by every view whose chain holds no settings.
    static const AccessibilitySettings defaults;
    return defaults;
}

std::optional<double> View::overlayBottomInset() const
{
    for (const View* v = this; v; v = v->m_superviewPointer)
        if (v->m_overlayBottomInset)
            return v->m_overlayBottomInset;
    return std::nullopt;
}

LayoutDirection View::effectiveUserInterfaceLayoutDirection() const
{
    // The nearest forcing view wins; Unspecified views are passed over.
    for (const View* v = this; v; v = v->m_superviewPointer) {
        if (v->m_semantic == SemanticContentAttribute::ForceLeftToRight)
            return LayoutDirection::LeftToRight;
        if (v->m_semantic == SemanticContentAttribute::ForceRightToLeft)
            return LayoutDirection::RightToLeft;
    }
    return LayoutDirection::LeftToRight;
}

void View::propagateLayoutDirectionChange()
{
    invalidateLayoutDirection();
    userInterfaceLayoutDirectionDidChange();
    const auto children = m_subviews;
    for (const auto& sub : children)
        if (sub->m_semantic == SemanticContentAttribute::Unspecified)
            sub->propagateLayoutDirectionChange();
}

// --- Hit testing and touches

bool View::shouldTakeOverTouch(const Touch&, Point) const
{
    return false;
}

std::shared_ptr<View> View::hitTest(Point point)
{
    // A view at exactly 0.01 alpha is treated as invisible. A point outside this view's bounds
    // excludes subviews that stick out past them.
    if (m_hidden || !m_userInteractionEnabled || m_alpha <= kHitTestMinimumAlpha)
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    // Front-most subviews are last in the list, so reverse order tests them first. Each point is
    // mapped into the subview's bounds coordinates, the inverse of convert().
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& sub = *it;
        const auto inverse = sub->m_transform.inverted();
        // A subview whose transform cannot be inverted cannot be hit.
        if (!inverse)
            continue;
        const Point local = inverse->map(point - sub->m_center);
        const Point inSub { local.x + sub->m_bounds.x() + sub->m_bounds.width() / 2,
            local.y + sub->m_bounds.y() + sub->m_bounds.height() / 2 };
        if (auto hit = sub->hitTest(inSub))
            return hit;
    }
    // When no subview takes the point, this view is the hit.
    return shared_from_this();
}

bool View::pointInside(Point point) const
{
    return m_bounds.contains(point);
}

void View::handleTouch(const Touch& touch)
{
    switch (touch.phase) {
    case TouchPhase::Began:
        touchesBegan(touch);
        break;
    case TouchPhase::Moved:
        touchesMoved(touch);
        break;
    case TouchPhase::Ended:
        touchesEnded(touch);
        break;
    case TouchPhase::Cancelled:
        touchesCancelled(touch);
        break;
    }
}

FocusRingShape View::focusRingShape() const
{
    return { bounds(), m_layer->cornerRadius() };
}

std::vector<ContextMenuItem> View::contextMenuItems(Point location)
{
    auto parent = superview();
    // The location is converted into the parent's coordinates before the parent is asked.
    return parent ? parent->contextMenuItems(convert(location, parent.get()))
                  : std::vector<ContextMenuItem> {};
}

bool View::handleKeyPress(const QKeyEvent& event)
{
    // Holds this view alive while the hooks run, even if a handler removes it from its tree.
    auto self = shared_from_this();
    return pressesBegan(event);
}

bool View::handleKeyRelease(const QKeyEvent& event)
{
    auto self = shared_from_this();
    return pressesEnded(event);
}

bool View::pressesBegan(const QKeyEvent& event)
{
    auto parent = superview();
    return parent && parent->pressesBegan(event);
}

bool View::pressesEnded(const QKeyEvent& event)
{
    auto parent = superview();
    return parent && parent->pressesEnded(event);
}

void View::touchesBegan(const Touch& touch)
{
    if (auto parent = superview())
        parent->touchesBegan(touch);
}

void View::touchesMoved(const Touch& touch)
{
    if (auto parent = superview())
        parent->touchesMoved(touch);
}

void View::touchesEnded(const Touch& touch)
{
    if (auto parent = superview())
        parent->touchesEnded(touch);
}

void View::touchesCancelled(const Touch& touch)
{
    if (auto parent = superview())
        parent->touchesCancelled(touch);
}

Point Touch::location(const View& in) const
{
    // rootLocation is in the root's superview space, so it is converted down into `in`.
    return in.convertFrom(rootLocation, nullptr);
}

Point Touch::previousLocation(const View& in) const
{
    return in.convertFrom(previousRootLocation, nullptr);
}

// --- Display

void View::setNeedsDisplay()
{
    m_layer->setNeedsDisplay();
    requestFrame();
}

void View::setOnNeedsFrame(std::function<void()> hook)
{
    m_onNeedsFrame = std::move(hook);
}

void View::requestFrame()
{
    View* top = this;
    while (View* parent = top->m_superviewPointer)
        top = parent;
    if (top->m_onNeedsFrame) {
        // The hook is copied before it runs, so it survives if the hook replaces or clears
        // m_onNeedsFrame.
        const auto hook = top->m_onNeedsFrame;
        hook();
    }
}

void View::enableCustomDrawing()
{
    m_customDrawing = true;
    installDrawHook();
}

void View::installDrawHook()
{
    // Inside a constructor the view is not owned yet; joining a tree or a layout pass retries.
    auto weak = weak_from_this();
    // m_drawHookInstalled ensures the layer's draw callback is set only once.
    if (!m_customDrawing || m_drawHookInstalled || weak.expired())
        return;
    m_drawHookInstalled = true;
    // The callback captures a weak reference; the view owns the layer, so a strong one would keep
    // the view alive forever.
    m_layer->setOnDraw([weak](QPainter& painter, const Rect& bounds) {
        if (auto self = weak.lock())
            self->draw(painter, bounds);
    });
}

// --- Hooks

void View::willMoveToSuperview(const std::shared_ptr<View>&) { }
void View::didMoveToSuperview() { }
void View::didAddSubview(const std::shared_ptr<View>&) { }
void View::willRemoveSubview(const std::shared_ptr<View>&) { }
void View::tintColorDidChange() { }
void View::subviewHiddenDidChange(View&) { }
// A new layout direction swaps leading and trailing, so subviews must be laid out again.
void View::userInterfaceLayoutDirectionDidChange()
{
    setNeedsLayout();
}
void View::layoutSubviews() { }
void View::boundsSizeDidChange(Size) { }
void View::updateConstraints() { }
void View::draw(QPainter&, const Rect&) const { }
void View::contentSizeCategoryDidChange() { }

void View::notifyContentSizeCategoryChanged()
{
    // Every view in the subtree is stamped with the current generation, even one that was already
    // current.
    const unsigned current = accessibilitySettings().textSize.generation();
    forEachInSubtree([current](View& view) {
        view.m_contentSizeGeneration = current;
        view.contentSizeCategoryDidChange();
    });
}

void View::catchUpContentSizeCategory()
{
    const unsigned current = accessibilitySettings().textSize.generation();
    // Stopping here relies on the rule that a current view's whole subtree is current; subviews
    // that are already current are skipped below.
    if (m_contentSizeGeneration == current)
        return;
    forEachInSubtree([current](View& view) {
        if (view.m_contentSizeGeneration == current)
            return;
        view.m_contentSizeGeneration = current;
        view.contentSizeCategoryDidChange();
    });
}

// --- Accessibility

void View::setAccessibilityValue(const QString& value)
{
    // Assigning the same value posts no notification.
    if (m_accessibilityValue == value)
        return;
    m_accessibilityValue = value;
    AccessibilityNotifications::post(AccessibilityNotification::ValueChanged, this);
}

bool View::accessibilityActivate()
{
    return false;
}

} // namespace velomi
