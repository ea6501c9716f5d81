// The layout half of View: engine membership, the layout pass, fitting sizes and the safe area.
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace velomi {

namespace {

// Wrapping labels settle in two solves (width first, then the height for that width); a few
// more allow for nesting. Past this the pass stops rather than loop on an oscillating layout.
constexpr int kMaxSolvesPerPass = 6;

} // namespace

// Runs one layout pass over a tree: refresh the engine's membership, rebuild generated
// constraints, pin automatic frames, solve, then assign frames top down, calling layoutSubviews
// where needed.
class ViewLayoutPass {
public:
    static void run(View& root);
    static Size fit(View& view, Size target, LayoutPriority horizontal, LayoutPriority vertical);

    // Marks made while a pass runs belong to it; what is still pending at its end asks again.
    static inline bool s_running = false;

private:
    explicit ViewLayoutPass(LayoutEngine& engine)
        : m_engine(engine)
    {
    }

    static void join(LayoutEngine& engine, View& view);
    static void updateConstraints(View& view);
    // Pins `view`'s automatic frame; true when the engine changed.
    static bool pin(View& view);
    bool pinSubtree(View& view);
    bool pinChildren(View& parent);
    bool syncSafeAreas(View& view);
    bool refreshIntrinsic(View& view);
    static void releaseIntrinsicWidths(View& view);
    void solve();
    void apply(View& parent);
    // Returns whether a child's frame changed.
    bool applyChildren(View& parent);

    LayoutEngine& m_engine;
    // Views whose layoutSubviews ran in this pass: when a later solve of the same pass moves one
    // of their subviews (a safe area that followed the frames just assigned), they are laid out
    // again, so what they read off their subviews is never a passing state.
    std::unordered_set<const View*> m_laidOut;
};

void ViewLayoutPass::join(LayoutEngine& engine, View& view)
{
    // Breadth first: a view's constraints to its parent and siblings are queued before those
    // of its own children.
    std::vector<View*> level { &view };
    while (!level.empty()) {
        std::vector<View*> next;
        for (View* v : level) {
            v->installDrawHook();
            if (!engine.containsItem(*v))
                engine.addItem(*v);
            for (const auto& child : v->m_subviews)
                next.push_back(child.get());
        }
        level = std::move(next);
    }
}

void ViewLayoutPass::updateConstraints(View& view)
{
    // Children first: a stack's constraints may read what its arranged views generated.
    const auto children = view.m_subviews;
    for (const auto& child : children)
        updateConstraints(*child);
    if (view.m_needsUpdateConstraints) {
        view.m_needsUpdateConstraints = false;
        view.updateConstraints();
    }
}

bool ViewLayoutPass::pin(View& view)
{
    if (!view.m_pinnedToFrame) {
        if (!view.hasAutomaticFrame())
            return false;
        view.clearAutomaticFrame();
        return true;
    }
    const Rect frame = view.untransformedFrame();
    const LayoutRect rect { frame.x(), frame.y(), frame.width(), frame.height() };
    if (view.automaticFrame() == rect)
        return false;
    view.setAutomaticFrame(rect);
    return true;
}

bool ViewLayoutPass::pinSubtree(View& view)
{
    bool changed = pin(view);
    for (const auto& child : view.m_subviews)
        changed = pinSubtree(*child) || changed;
    return changed;
}

bool ViewLayoutPass::pinChildren(View& parent)
{
    bool changed = false;
    for (const auto& child : parent.m_subviews)
        changed = pin(*child) || changed;
    return changed;
}

bool ViewLayoutPass::syncSafeAreas(View& view)
{
    bool changed = false;
    view.forEachInSubtree([&changed](View& v) {
        if (!v.m_safeAreaGuide || v.m_safeAreaConstraints.size() != 4)
            return;
        const EdgeInsets insets = v.safeAreaInsets();
        const double constants[] = { insets.top, insets.left, -insets.bottom, -insets.right };
        for (std::size_t i = 0; i < 4; ++i) {
            if (v.m_safeAreaConstraints[i].constant() != constants[i]) {
                v.m_safeAreaConstraints[i].setConstant(constants[i]);
                changed = true;
            }
        }
    });
    return changed;
}

bool ViewLayoutPass::refreshIntrinsic(View& view)
{
    bool changed = false;
    view.forEachInSubtree(
        [&changed](View& v) { changed = v.refreshIntrinsicSizeForSolvedWidth() || changed; });
    return changed;
}

void ViewLayoutPass::releaseIntrinsicWidths(View& view)
{
    view.forEachInSubtree([](View& v) { v.releaseIntrinsicWidthBeforeSolve(); });
}

void ViewLayoutPass::solve()
{
    m_engine.solve();
}

bool ViewLayoutPass::applyChildren(View& parent)
{
    bool moved = false;
    for (const auto& child : parent.m_subviews) {
        View& c = *child;
        if (c.m_pinnedToFrame || c.layoutEngine() != &m_engine)
            continue;
        const LayoutRect r = c.layoutFrameInParent();
        const Point center { r.x + r.width / 2, r.y + r.height / 2 };
        moved = moved || c.m_center != center || c.m_bounds.size != Size { r.width, r.height };
        c.setCenter(center);
        if (c.m_bounds.size != Size { r.width, r.height })
            c.setBounds(Rect(c.m_bounds.origin, { r.width, r.height }));
    }
    return moved;
}

void ViewLayoutPass::apply(View& parent)
{
    if (applyChildren(parent) && m_laidOut.contains(&parent))
        parent.m_needsLayout = true;
    const bool laysOut = parent.m_needsLayout;
    if (laysOut) {
        m_laidOut.insert(&parent);
        // Copies: a hook may replace the hooks (a controller swapping its view).
        if (const auto before = parent.m_layoutHooks.willLayoutSubviews)
            before();
        parent.layoutSubviews();
        // Adding or moving subviews there marks the view again; it has just been laid out.
        parent.m_needsLayout = false;
        // layoutSubviews may move automatic children that constrained views hang from, or fit
        // a subtree (which takes it through another engine and back).
        if (pinChildren(parent) || m_engine.needsSolve()) {
            solve();
            applyChildren(parent);
        }
    }
    const auto children = parent.m_subviews;
    for (const auto& child : children)
        apply(*child);
    // After the whole subtree: what the hook measures (a text view's width) has its new frame.
    if (laysOut)
        if (const auto after = parent.m_layoutHooks.didLayoutSubviews)
            after();
}

void ViewLayoutPass::run(View& root)
{
    if (s_running)
        return;
    if (root.m_engine && !root.m_layoutDirty && !root.m_layoutTreeChanged && !root.m_engine->needsSolve())
        return;
    s_running = true;
    if (!root.m_engine) {
        root.m_engine = LayoutEngine::create(root.layoutDebugName());
        root.m_engine->setOnNeedsSolve([weak = root.weak_from_this()] {
            if (auto view = weak.lock())
                view->markLayoutDirty();
        });
        root.m_layoutTreeChanged = true;
    }
    auto engine = root.m_engine;
    // The order constraints reach the solver in decides how dense its rows get: the root's
    // pins first, then the tree level by level, parents before children.
    pin(root);
    if (root.m_layoutTreeChanged) {
        root.m_layoutTreeChanged = false;
        join(*engine, root);
    }
    updateConstraints(root);

    ViewLayoutPass pass(*engine);
    pass.pinSubtree(root);
    pass.syncSafeAreas(root);
    releaseIntrinsicWidths(root);
    pass.solve();
    for (int i = 1; i < kMaxSolvesPerPass && pass.refreshIntrinsic(root); ++i)
        pass.solve();
    if (!root.m_pinnedToFrame && root.layoutEngine() == engine.get()) {
        const LayoutRect r = root.layoutRect();
        root.setCenter({ r.x + r.width / 2, r.y + r.height / 2 });
        if (root.m_bounds.size != Size { r.width, r.height })
            root.setBounds(Rect(root.m_bounds.origin, { r.width, r.height }));
    }
    pass.apply(root);
    // The frames just assigned can move safe areas and the widths intrinsic sizes follow.
    for (int i = 0; i < kMaxSolvesPerPass; ++i) {
        const bool safeAreas = pass.syncSafeAreas(root);
        const bool intrinsic = pass.refreshIntrinsic(root);
        const bool automatic = pass.pinSubtree(root);
        const bool generated = [&] {
            bool any = false;
            root.forEachInSubtree([&any](View& v) { any = any || v.m_needsUpdateConstraints; });
            return any;
        }();
        if (generated)
            updateConstraints(root);
        // Views added by layoutSubviews join now, so they get frames in this pass.
        const bool joined = root.m_layoutTreeChanged;
        if (joined) {
            root.m_layoutTreeChanged = false;
            join(*engine, root);
        }
        const bool unvisited = [&] {
            bool any = false;
            root.forEachInSubtree([&any](View& v) { any = any || v.m_needsLayout; });
            return any;
        }();
        if (!safeAreas && !intrinsic && !automatic && !generated && !joined && !unvisited
            && !engine->needsSolve())
            break;
        pass.solve();
        pass.apply(root);
    }
    s_running = false;
    root.m_layoutDirty = false;
    // A view that asked for layout during the pass gets it in the next one.
    bool pending = false;
    root.forEachInSubtree(
        [&pending](View& v) { pending = pending || v.m_needsLayout || v.m_needsUpdateConstraints; });
    pending = pending || root.m_layoutTreeChanged;
    if (pending)
        root.markLayoutDirty();
}

Size ViewLayoutPass::fit(View& view, Size target, LayoutPriority horizontal, LayoutPriority vertical)
{
    updateConstraints(view);
    // The view's subtree is moved into an engine of its own, so constraints to views outside
    // do not count and the solve can run as often as wrapping labels need; then it moves back.
    LayoutEngine* previous = view.layoutEngine();
    auto engine = LayoutEngine::create(QStringLiteral("fitting"));
    join(*engine, view);
    ViewLayoutPass pass(*engine);
    const auto ownFrame = view.automaticFrame();
    if (ownFrame)
        view.clearAutomaticFrame();
    for (const auto& child : view.m_subviews)
        pass.pinSubtree(*child);
    const LayoutConstraint temporary[] = {
        view.widthAnchor().equalToConstant(target.width).withPriority(horizontal),
        view.heightAnchor().equalToConstant(target.height).withPriority(vertical),
    };
    LayoutConstraint::activate(temporary);
    pass.solve();
    for (int i = 1; i < kMaxSolvesPerPass && pass.refreshIntrinsic(view); ++i)
        pass.solve();
    const LayoutRect fitted = view.layoutRect();
    LayoutConstraint::deactivate(temporary);
    if (ownFrame)
        view.setAutomaticFrame(*ownFrame);
    if (previous) {
        join(*previous, view);
        view.markLayoutDirty();
    } else {
        engine->removeItem(view);
        view.forEachInSubtree([&engine](View& v) {
            if (v.layoutEngine() == engine.get())
                engine->removeItem(v);
        });
    }
    return { fitted.width, fitted.height };
}

// --- View

void View::setPinnedToFrame(bool pinned)
{
    if (pinned == m_pinnedToFrame)
        return;
    m_pinnedToFrame = pinned;
    if (!pinned && hasAutomaticFrame())
        clearAutomaticFrame();
    setNeedsLayout();
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markLayoutDirty();
}

void View::layoutIfNeeded()
{
    View* root = this;
    while (View* parent = root->m_superviewPointer)
        root = parent;
    ViewLayoutPass::run(*root);
}

void View::setNeedsUpdateConstraints()
{
    m_needsUpdateConstraints = true;
    markLayoutDirty();
}

Size View::sizeThatFits(Size) const
{
    return m_bounds.size;
}

void View::sizeToFit()
{
    const Size size = sizeThatFits(m_bounds.size);
    const Rect frame = untransformedFrame();
    setBounds(Rect(m_bounds.origin, size));
    setCenter({ frame.x() + size.width / 2, frame.y() + size.height / 2 });
}

Size View::systemLayoutSizeFitting(
    Size target, LayoutPriority horizontalPriority, LayoutPriority verticalPriority)
{
    return ViewLayoutPass::fit(*this, target, horizontalPriority, verticalPriority);
}

Size View::systemLayoutSizeFitting(Size target)
{
    return systemLayoutSizeFitting(target, kLayoutPriorityFittingSizeLevel, kLayoutPriorityFittingSizeLevel);
}

void View::invalidateIntrinsicContentSize()
{
    LayoutItem::invalidateIntrinsicContentSize();
    if (m_superviewPointer)
        m_superviewPointer->setNeedsLayout();
    else
        setNeedsLayout();
}

bool View::refreshIntrinsicSizeForSolvedWidth()
{
    return false;
}

void View::releaseIntrinsicWidthBeforeSolve() { }

Rect View::untransformedFrame() const
{
    return Rect(m_center.x - m_bounds.width() / 2, m_center.y - m_bounds.height() / 2, m_bounds.width(),
        m_bounds.height());
}

void View::markLayoutTreeChanged()
{
    View* root = this;
    while (root->m_superviewPointer)
        root = root->m_superviewPointer;
    root->m_layoutTreeChanged = true;
    // A root that joins a tree gives up its engine; its items move to the new root's.
    if (root != this)
        m_engine.reset();
    root->setNeedsLayout();
}

void View::markLayoutDirty()
{
    if (ViewLayoutPass::s_running)
        return;
    View* root = this;
    while (root->m_superviewPointer)
        root = root->m_superviewPointer;
    if (!root->m_layoutDirty) {
        root->m_layoutDirty = true;
        root->requestFrame();
    }
}

void View::releaseExternalConstraints()
{
    const View* subtree = this;
    auto inside = [subtree](const LayoutItem* item) {
        if (!item)
            return true;
        if (auto guide = dynamic_cast<const LayoutGuide*>(item))
            item = guide->owningItem();
        auto view = dynamic_cast<const View*>(item);
        return view && view->isDescendant(subtree);
    };
    std::vector<LayoutConstraint> external;
    forEachInSubtree([&](View& v) {
        auto collect = [&](const LayoutItem& item) {
            for (const auto& c : item.activeConstraints())
                if (!c.isAutomatic() && (!inside(c.firstItem()) || !inside(c.secondItem())))
                    external.push_back(c);
        };
        collect(v);
        for (const auto& guide : v.layoutGuides())
            collect(*guide);
    });
    LayoutConstraint::deactivate(external);
}

void View::leaveEngine()
{
    forEachInSubtree([](View& v) {
        if (auto engine = v.layoutEngine())
            engine->removeItem(v);
    });
}

// --- Safe area

EdgeInsets View::safeAreaInsets() const
{
    EdgeInsets insets = m_rootSafeAreaInsets;
    if (auto parent = superview()) {
        const EdgeInsets outer = parent->safeAreaInsets();
        const Rect safe = parent->m_bounds.inset(outer);
        const Rect frame = untransformedFrame();
        insets.top = std::max(0.0, safe.minY() - frame.minY());
        insets.left = std::max(0.0, safe.minX() - frame.minX());
        insets.bottom = std::max(0.0, frame.maxY() - safe.maxY());
        insets.right = std::max(0.0, frame.maxX() - safe.maxX());
    }
    insets.top += m_additionalSafeAreaInsets.top;
    insets.left += m_additionalSafeAreaInsets.left;
    insets.bottom += m_additionalSafeAreaInsets.bottom;
    insets.right += m_additionalSafeAreaInsets.right;
    return insets;
}

void View::setRootSafeAreaInsets(const EdgeInsets& insets)
{
    if (insets == m_rootSafeAreaInsets)
        return;
    m_rootSafeAreaInsets = insets;
    // Safe areas reach every view's layoutSubviews (a scroll view adjusts its insets there).
    forEachInSubtree([](View& v) { v.setNeedsLayout(); });
}

void View::setAdditionalSafeAreaInsets(const EdgeInsets& insets)
{
    if (insets == m_additionalSafeAreaInsets)
        return;
    m_additionalSafeAreaInsets = insets;
    forEachInSubtree([](View& v) { v.setNeedsLayout(); });
}

const std::shared_ptr<LayoutGuide>& View::safeAreaLayoutGuide()
{
    if (!m_safeAreaGuide) {
        m_safeAreaGuide = LayoutGuide::create(QStringLiteral("safeArea"));
        addLayoutGuide(m_safeAreaGuide);
        const EdgeInsets insets = safeAreaInsets();
        m_safeAreaConstraints = {
            m_safeAreaGuide->topAnchor().equalTo(topAnchor(), insets.top),
            m_safeAreaGuide->leftAnchor().equalTo(leftAnchor(), insets.left),
            m_safeAreaGuide->bottomAnchor().equalTo(bottomAnchor(), -insets.bottom),
            m_safeAreaGuide->rightAnchor().equalTo(rightAnchor(), -insets.right),
        };
        for (auto& c : m_safeAreaConstraints)
            c.setIdentifier(QStringLiteral("safeArea"));
        LayoutConstraint::activate(m_safeAreaConstraints);
    }
    return m_safeAreaGuide;
}

QString View::layoutDebugName() const
{
    if (!m_accessibilityIdentifier.isEmpty())
        return m_accessibilityIdentifier;
    return LayoutItem::layoutDebugName();
}

} // namespace velomi
