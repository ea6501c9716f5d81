#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/layout/LayoutItem.h"
#include "platform/layout/LayoutTypes.h"
#include "platform/ui/AccessibilitySettings.h"
#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/AnimationTiming.h"
#include "platform/ui/ContextMenuItem.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace velomi {

class Layer;
class LayoutEngine;
class LayoutGuide;
class ViewAnimationState;
struct Touch;

// How a view resolves leading and trailing.
enum class SemanticContentAttribute { Unspecified, ForceLeftToRight, ForceRightToLeft };

// The pointer shape over a view; Automatic takes the superview's.
enum class PointerStyle { Automatic, Arrow, PointingHand, IBeam };

// Where a view's keyboard-focus ring goes, in its bounds coordinates.
struct FocusRingShape {
    Rect rect;
    double cornerRadius = 0;
};

// A rectangle of the interface, backed by a layer that it owns and keeps in step. A parent owns
// its subviews; the superview is a weak reference. The view's layer is the node of the layer tree:
// subviews' layers are sublayers of this view's layer, above any sublayers the view adds itself.
//
// Geometry follows the layer: `center` and `bounds` are the truth, `transform` turns the view
// about its centre, and `frame` is derived (the transformed box in the superview).
//
// A view is a LayoutItem: its anchors take part in the constraint layout of its tree, solved by
// the root's engine in one layout pass. Views that stay pinnedToFrame
// (the default) are pinned where their frame says (the automatic frame mode). The engine's space
// ignores bounds origins: a scroll view's content keeps its frames while the offset changes.
//
// Subclasses are made by a create() that wraps the new object in a shared_ptr; a constructor
// cannot add subviews or capture weak_from_this() (the view is not owned yet), so create() does
// that work after construction.
class View : public LayoutItem, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> create();
    ~View() override;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // This view's own type from shared_from_this(), for subclasses.
    template <class T> [[nodiscard]] std::shared_ptr<T> sharedAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T> [[nodiscard]] std::weak_ptr<T> weakAs()
    {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

    // --- Tree
    [[nodiscard]] std::shared_ptr<View> superview() const { return m_superview.lock(); }
    [[nodiscard]] const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Moves `view` here from wherever it was (on top of the siblings). Adding a view to itself
    // or to one of its descendants is a programming error and is ignored.
    void addSubview(const std::shared_ptr<View>& view);
    // An index past the end appends.
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    // Drops the constraints that tie this subtree to views outside it, ends the subtree's
    // animations (their completions get finished = false) and detaches the view.
    void removeFromSuperview();
    // True when `ancestor` is this view or one of its ancestors.
    [[nodiscard]] bool isDescendant(const View* ancestor) const;
    // The topmost ancestor (the view itself when it has no superview).
    [[nodiscard]] std::shared_ptr<View> rootView();
    // Depth first, pre-order; this view included.
    [[nodiscard]] std::shared_ptr<View> viewWithTag(int tag);
    [[nodiscard]] std::shared_ptr<View> viewWithAccessibilityIdentifier(const QString& identifier);

    // --- Geometry
    [[nodiscard]] Rect frame() const;
    void setFrame(const Rect& frame);
    [[nodiscard]] const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds);
    [[nodiscard]] Point center() const { return m_center; }
    void setCenter(Point center);
    [[nodiscard]] const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);
    // Maps between this view's bounds coordinates and another view's of the same tree;
    // nullptr means the root's superview space (the window).
    [[nodiscard]] Point convert(Point point, const View* to) const;
    [[nodiscard]] Point convertFrom(Point point, const View* from) const;
    [[nodiscard]] Rect convert(const Rect& rect, const View* to) const;

    // What is on screen now while an animation runs (the model values otherwise).
    [[nodiscard]] Rect presentationFrame() const;
    [[nodiscard]] Point presentationCenter() const;
    [[nodiscard]] Rect presentationBounds() const;
    [[nodiscard]] double presentationAlpha() const;
    [[nodiscard]] AffineTransform presentationTransform() const;
    [[nodiscard]] std::optional<Color> presentationBackgroundColor() const;

    // --- Appearance
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    [[nodiscard]] double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    [[nodiscard]] std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    [[nodiscard]] bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    [[nodiscard]] const std::shared_ptr<Layer>& layer() const { return m_layer; }

    // The tint in effect: this view's own, else the nearest ancestor's, else the default.
    [[nodiscard]] Color tintColor() const;
    // nullopt inherits from the superview. tintColorDidChange() runs in every view of the
    // subtree whose effective tint changed.
    void setTintColor(std::optional<Color> color);
    [[nodiscard]] bool hasOwnTintColor() const { return m_tintColor.has_value(); }
    static Color defaultTintColor();

    // Held by a tree's root (a window gives its own) and read by every view below it; a view in no
    // tree that holds them reads the defaults.
    void setAccessibilitySettings(std::shared_ptr<const AccessibilitySettings> settings);
    [[nodiscard]] const AccessibilitySettings& accessibilitySettings() const;

    // How far above its bottom edge a passing message (a toast) shown on this view sits, clear of
    // what floats over the bottom of the tree (the tab shell sets it on the root of its window).
    // This view's own, else the nearest ancestor's, else nullopt.
    void setOverlayBottomInset(std::optional<double> inset) { m_overlayBottomInset = inset; }
    [[nodiscard]] std::optional<double> overlayBottomInset() const;

    [[nodiscard]] SemanticContentAttribute semanticContentAttribute() const { return m_semantic; }
    void setSemanticContentAttribute(SemanticContentAttribute attribute);
    // Forced by this view or the nearest ancestor that forces one (a right-to-left window forces
    // it on its root), else left to right.
    [[nodiscard]] LayoutDirection effectiveUserInterfaceLayoutDirection() const;
    LayoutDirection layoutDirection() const override { return effectiveUserInterfaceLayoutDirection(); }

    // --- Interaction
    [[nodiscard]] bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The deepest visible, interactive view under `point` (this view's bounds coordinates),
    // front-most subviews first; transforms are inverted on the way down. Nothing when the
    // point misses, or this view is hidden, nearly transparent or ignores touches.
    [[nodiscard]] virtual std::shared_ptr<View> hitTest(Point point);
    // Whether `point` (bounds coordinates) counts as inside; override to widen the touch area.
    [[nodiscard]] virtual bool pointInside(Point point) const;

    // Entry point for touch delivery (see TouchDispatcher); forwards to the hooks below, which
    // pass an unhandled touch up to the superview.
    void handleTouch(const Touch& touch);
    // Asked by the dispatcher while a touch that began in this subtree moves: whether this view
    // takes the touch over from the view it began in (a scroll view starting to pan). The
    // original view then gets a cancellation.
    [[nodiscard]] virtual bool shouldTakeOverTouch(const Touch& touch, Point translation) const;

    // --- Keyboard and pointer
    // Whether the view is a stop of the window's focus chain (Tab) in its present state. The
    // window skips it anyway while it or an ancestor is hidden, transparent or ignores touches.
    [[nodiscard]] virtual bool canBecomeFocused() const { return false; }
    // The subviews the focus chain visits, in any order (the chain sorts them in reading
    // order); a table offers only its current row.
    [[nodiscard]] virtual std::vector<std::shared_ptr<View>> focusChainSubviews() const { return m_subviews; }
    [[nodiscard]] virtual FocusRingShape focusRingShape() const;
    [[nodiscard]] virtual PointerStyle pointerStyle() const { return PointerStyle::Automatic; }
    // Choices for a right-click at `location` (bounds coordinates; the centre for the Menu key).
    // Nothing: the superview is asked.
    [[nodiscard]] virtual std::vector<ContextMenuItem> contextMenuItems(Point location);
    // Entry points for a key pressed or released while this view has keyboard focus; the
    // hooks below pass an unused key up to the superview. Return whether anyone used it.
    bool handleKeyPress(const QKeyEvent& event);
    bool handleKeyRelease(const QKeyEvent& event);

    // --- Accessibility
    [[nodiscard]] bool isAccessibilityElement() const { return m_isAccessibilityElement; }
    void setIsAccessibilityElement(bool element) { m_isAccessibilityElement = element; }
    [[nodiscard]] virtual QString accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(const QString& label) { m_accessibilityLabel = label; }
    [[nodiscard]] const QString& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(const QString& identifier) { m_accessibilityIdentifier = identifier; }
    [[nodiscard]] const QString& accessibilityValue() const { return m_accessibilityValue; }
    // A change is posted to assistive technology as a value change.
    void setAccessibilityValue(const QString& value);
    [[nodiscard]] const QString& accessibilityHint() const { return m_accessibilityHint; }
    void setAccessibilityHint(const QString& hint) { m_accessibilityHint = hint; }
    // Controls add their state (selected, not enabled) to the stored traits.
    [[nodiscard]] virtual AccessibilityTraits accessibilityTraits() const { return m_accessibilityTraits; }
    void setAccessibilityTraits(AccessibilityTraits traits) { m_accessibilityTraits = traits; }
    // Leaves this view and its subtree out of what assistive technology sees.
    [[nodiscard]] bool accessibilityElementsHidden() const { return m_accessibilityElementsHidden; }
    void setAccessibilityElementsHidden(bool hidden) { m_accessibilityElementsHidden = hidden; }
    // Assistive technology's default action (press, toggle), as the person's tap would do it.
    // Returns false when the view has nothing to do (the default).
    virtual bool accessibilityActivate();

    // --- Display
    // Asks for this view's draw() to run again on the next frame.
    void setNeedsDisplay();
    // Set on the root view by the host: called whenever anything in the tree needs a frame
    // (layout, display). The host coalesces the calls into one frame.
    void setOnNeedsFrame(std::function<void()> hook);
    // Called by the host on the root when the content-size category changed; runs
    // contentSizeCategoryDidChange() through the subtree. A view that was outside the window
    // then catches up when it joins a tree again.
    void notifyContentSizeCategoryChanged();

    // --- Layout
    [[nodiscard]] bool pinnedToFrame() const { return m_pinnedToFrame; }
    void setPinnedToFrame(bool pinned);
    // Marks this view for layoutSubviews() in the next layout pass and asks for a frame.
    void setNeedsLayout();
    [[nodiscard]] bool needsLayout() const { return m_needsLayout; }
    // Runs the tree's layout pass now when anything in it needs one (the only synchronous
    // path; for tests and for starting animations). Ignored while a pass is running.
    void layoutIfNeeded();
    // Asks for updateConstraints() before the next solve.
    void setNeedsUpdateConstraints();
    // Around this view's layoutSubviews() in every pass that lays it out, whatever the view's
    // class (how a controller hears about its root view's layout): the first just before it, the
    // second once every view below has its frame for the pass. Either may be empty; the owner
    // of the hooks captures itself weakly.
    struct LayoutHooks {
        std::function<void()> willLayoutSubviews;
        std::function<void()> didLayoutSubviews;
    };
    void setLayoutHooks(LayoutHooks hooks) { m_layoutHooks = std::move(hooks); }

    // The natural size the view would like for `size` (the current size by default).
    [[nodiscard]] virtual Size sizeThatFits(Size size) const;
    // Resizes the bounds to sizeThatFits(current size), keeping the frame origin.
    void sizeToFit();
    // The size of the view's constrained subtree with its width and height pulled towards
    // `target` at the priorities given (1000: required). Constraints tying the view to views
    // outside its subtree are not counted. The current layout is left as it was.
    [[nodiscard]] Size systemLayoutSizeFitting(
        Size target, LayoutPriority horizontalPriority, LayoutPriority verticalPriority);
    [[nodiscard]] Size systemLayoutSizeFitting(Size target);
    void invalidateIntrinsicContentSize() override;

    // Safe area: the root's insets are set by the host; a subview's are the part of its
    // superview's safe area that it overlaps, plus its own additional insets.
    [[nodiscard]] EdgeInsets safeAreaInsets() const;
    void setRootSafeAreaInsets(const EdgeInsets& insets);
    [[nodiscard]] const EdgeInsets& additionalSafeAreaInsets() const { return m_additionalSafeAreaInsets; }
    void setAdditionalSafeAreaInsets(const EdgeInsets& insets);
    // The bounds inset by the safe area, as a guide for constraints. Created on first use.
    [[nodiscard]] const std::shared_ptr<LayoutGuide>& safeAreaLayoutGuide();
    LayoutItem* layoutParent() const override { return m_superviewPointer; }
    QString layoutDebugName() const override;

    // --- Animation
    // Inside `animations`, changes of frame, bounds, centre, alpha, transform and background
    // colour change the model at once and animate what is shown from its current on-screen
    // value. `completion(finished)` runs once every animation of the block has ended; finished
    // is false when one of them was replaced or its view was removed. Completions never run
    // inside this call: they wait for the animation clock's next tick.
    static void animate(
        double duration, const std::function<void()>& animations, std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, AnimationCurve curve,
        const std::function<void()>& animations, std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, const AnimationTiming& timing,
        const std::function<void()>& animations, std::function<void(bool)> completion = {});
    static void animateSpring(double duration, double delay, double dampingRatio, double initialVelocity,
        const std::function<void()>& animations, std::function<void(bool)> completion = {});
    // Runs `changes` with animation suppressed even inside an animation block.
    static void performWithoutAnimation(const std::function<void()>& changes);
    [[nodiscard]] bool hasRunningAnimations() const;
    // Ends this view's animations at their targets; completions get finished = false.
    void removeAllAnimations();

protected:
    // `layer` lets a subclass be backed by a gradient or shape layer.
    explicit View(std::shared_ptr<Layer> layer = nullptr);

    // Hooks, named for when they run. Overrides call the base first.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& newSuperview);
    virtual void didMoveToSuperview();
    virtual void didAddSubview(const std::shared_ptr<View>& subview);
    virtual void willRemoveSubview(const std::shared_ptr<View>& subview);
    virtual void subviewHiddenDidChange(View& subview);
    virtual void tintColorDidChange();
    virtual void userInterfaceLayoutDirectionDidChange();
    virtual void contentSizeCategoryDidChange();
    // Runs before the solve of a pass for views that asked with setNeedsUpdateConstraints();
    // the place to rebuild generated constraints.
    virtual void updateConstraints();
    // Positions what constraints do not: runs once per layout pass for views that need it, after
    // the pass has assigned this view's frame and its subviews' constrained frames.
    virtual void layoutSubviews();
    // Runs after the bounds size changed.
    virtual void boundsSizeDidChange(Size oldSize);
    // Runs after each solve: a view whose intrinsic size depends on its solved width (a
    // wrapping label) invalidates it here and returns true, and the pass solves again.
    virtual bool refreshIntrinsicSizeForSolvedWidth();
    // Runs before the first solve of a pass: a view whose intrinsic width followed the width it
    // was given (a wrapping label as wide as its wrapped text) measures again with no limit
    // here, so it can take room it did not have before.
    virtual void releaseIntrinsicWidthBeforeSolve();
    // Custom drawing in bounds coordinates; enable it with enableCustomDrawing(). Reads state only.
    virtual void draw(QPainter& painter, const Rect& rect) const;
    // Routes the layer's draw hook to draw(). May be called from a constructor: the hook is
    // installed once the view is owned (at once, or when it joins a tree or is laid out).
    void enableCustomDrawing();
    // A layer kept above every subview's layer (a scroll indicator).
    void addOverlayLayer(const std::shared_ptr<Layer>& layer);

    // Touch hooks; the default passes the touch up to the superview (the responder chain).
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    // Key hooks; the default passes the key up to the superview.
    virtual bool pressesBegan(const QKeyEvent& event);
    virtual bool pressesEnded(const QKeyEvent& event);

    // Calls `action(view)` for this view and every descendant, pre-order.
    void forEachInSubtree(const std::function<void(View&)>& action);

    void requestFrame();

private:
    friend class ViewAnimationState;
    friend class ViewLayoutPass;
    friend class TouchDispatcher;

    void attachSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachSubview(View* view);
    void syncLayerOrder();
    void installDrawHook();
    void propagateTintChange();
    void propagateLayoutDirectionChange();
    // Runs contentSizeCategoryDidChange() in the views of this subtree that missed a change.
    void catchUpContentSizeCategory();
    void releaseExternalConstraints();
    void leaveEngine();
    void markLayoutTreeChanged();
    void markLayoutDirty();
    Rect untransformedFrame() const;
    void updateSafeAreaGuide();
    // Sends one animatable value to the layer, animating it inside an animation block.
    void applyPosition();
    void applyBounds();
    void applyOpacity();
    void applyTransform();
    void applyBackgroundColor();
    void endAnimationsInSubtree();
    ViewAnimationState& animationState();

    std::shared_ptr<Layer> m_layer;
    std::weak_ptr<View> m_superview;
    View* m_superviewPointer = nullptr; // the same, for the layout engine's frequent reads
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<Layer>> m_overlayLayers;
    Rect m_bounds;
    Point m_center;
    AffineTransform m_transform;
    double m_alpha = 1;
    std::optional<Color> m_backgroundColor;
    bool m_hidden = false;
    bool m_userInteractionEnabled = true;
    int m_tag = 0;
    std::optional<Color> m_tintColor;
    SemanticContentAttribute m_semantic = SemanticContentAttribute::Unspecified;
    std::shared_ptr<const AccessibilitySettings> m_accessibilitySettings;
    std::optional<double> m_overlayBottomInset;
    bool m_isAccessibilityElement = false;
    QString m_accessibilityLabel;
    QString m_accessibilityIdentifier;
    QString m_accessibilityValue;
    QString m_accessibilityHint;
    AccessibilityTraits m_accessibilityTraits;
    bool m_accessibilityElementsHidden = false;
    std::function<void()> m_onNeedsFrame;
    bool m_customDrawing = false;
    bool m_drawHookInstalled = false;
    // The content-size change this view last heard of. While a view is current, its whole subtree
    // is: a subview joining it catches up at once.
    unsigned m_contentSizeGeneration = 0;
    std::unique_ptr<ViewAnimationState> m_animations;

    // Layout state.
    bool m_pinnedToFrame = true;
    bool m_needsLayout = true;
    bool m_needsUpdateConstraints = false;
    LayoutHooks m_layoutHooks;
    // On a root: the engine's membership must be refreshed / something needs a pass.
    bool m_layoutTreeChanged = true;
    bool m_layoutDirty = true;
    std::shared_ptr<LayoutEngine> m_engine; // on a root that has run a pass
    EdgeInsets m_rootSafeAreaInsets;
    EdgeInsets m_additionalSafeAreaInsets;
    std::shared_ptr<LayoutGuide> m_safeAreaGuide;
    std::vector<LayoutConstraint> m_safeAreaConstraints; // top, left, bottom, right
};

} // namespace velomi
