#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class Layer;

enum class ContentInsetAdjustmentBehavior {
    Automatic, // top and bottom always, left and right when scrolling sideways
    ScrollableAxes, // the edges of the axes that scroll (or always bounce)
    Never,
    Always,
};

enum class KeyboardDismissMode { None, OnDrag, Interactive };

struct ScrollViewStyle {
    // Velocity kept per millisecond while coasting after a flick (the usual, unhurried rate).
    double decelerationRate = 0.998;
    // Below this speed (points per second) coasting stops.
    double minimumVelocity = 5;
    // A touch must travel this far before it turns into a drag, so taps on content stay taps.
    double panSlop = 10;
    // Past an edge, a drag moves the content by this fraction of the finger's travel, tapering.
    double rubberBandFactor = 0.55;
    // Time constant of the return to the edge after an overscroll.
    double bounceTimeConstant = 0.08;
    double animatedScrollDuration = 0.3;
    // Velocity estimates use the touch samples of this last stretch of time.
    double velocityWindow = 0.1;
    // A test clock steps deceleration at this rate.
    double frameInterval = 1.0 / 60.0;
    double indicatorThickness = 3;
    double indicatorInset = 3;
    double indicatorMinimumLength = 36;
    Color indicatorColor = Color(0, 0, 0, 0.35);
    // Page Up/Down keep about a line of the last page on screen.
    double keyPageOverlap = 40;
};

// A view whose bounds origin is the content offset: its subviews are the content, laid out
// against contentLayoutGuide() (the content's size) and frameLayoutGuide() (the visible frame).
// It scrolls by wheel (scrollByWheel, from the host) and by drag with deceleration and bounce
// (touches, through the responder chain or taken over from content by the dispatcher).
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const ScrollViewStyle& style = {});
    ~ScrollView() override;

    // The solved size of the content guide when constraints determine it, else the size set.
    [[nodiscard]] Size contentSize() const;
    void setContentSize(Size size);
    // At rest (no drag, coast or animated scroll) the offset stays between the minimum and the
    // maximum: a change of content size, frame or insets, or scrolling switched off, brings it
    // back inside.
    [[nodiscard]] Point contentOffset() const { return bounds().origin; }
    // Animated: eases there over a short time, reporting each step to onDidScroll.
    void setContentOffset(Point offset, Animated animated = Animated::No);
    [[nodiscard]] const EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& inset);
    [[nodiscard]] EdgeInsets adjustedContentInset() const;
    [[nodiscard]] ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const
    {
        return m_adjustment;
    }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // The offsets scrolling may rest at.
    [[nodiscard]] Point minimumContentOffset() const;
    [[nodiscard]] Point maximumContentOffset() const;

    [[nodiscard]] const EdgeInsets& verticalScrollIndicatorInsets() const
    {
        return m_verticalIndicatorInsets;
    }
    void setVerticalScrollIndicatorInsets(const EdgeInsets& insets);
    [[nodiscard]] const EdgeInsets& horizontalScrollIndicatorInsets() const
    {
        return m_horizontalIndicatorInsets;
    }
    void setHorizontalScrollIndicatorInsets(const EdgeInsets& insets);
    [[nodiscard]] bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows);
    [[nodiscard]] bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows);
    // Where the indicator is drawn while scrolling (bounds coordinates); nothing when the axis
    // does not scroll or the indicator is off.
    [[nodiscard]] std::optional<Rect> indicatorFrame(LayoutAxis axis) const;
    [[nodiscard]] std::optional<Rect> verticalIndicatorFrame() const
    {
        return indicatorFrame(LayoutAxis::Vertical);
    }
    [[nodiscard]] std::optional<Rect> horizontalIndicatorFrame() const
    {
        return indicatorFrame(LayoutAxis::Horizontal);
    }

    [[nodiscard]] bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    [[nodiscard]] bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    [[nodiscard]] bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    // Switching scrolling off also brings the offset back inside the content.
    void setScrollEnabled(bool enabled);
    [[nodiscard]] KeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_keyboardDismissMode = mode; }
    // A drag that begins in a scroll view whose mode dismisses the keyboard resigns the first
    // responder.

    [[nodiscard]] const std::shared_ptr<LayoutGuide>& contentLayoutGuide();
    [[nodiscard]] const std::shared_ptr<LayoutGuide>& frameLayoutGuide();

    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] bool isDecelerating() const
    {
        return m_motion == Motion::Decelerating || m_motion == Motion::Bouncing;
    }

    // Scrolls by a wheel or trackpad step (points, positive moves the content up or left),
    // clamped to the scrollable range. Returns false when nothing moved (the host may pass the
    // step to an outer scroll view).
    bool scrollByWheel(Point delta);
    // Page Up/Down a visible height less a line of overlap, Home/End to either end. Returns
    // whether the key is one of these and the view scrolls vertically.
    bool scrollForKey(const QKeyEvent& event);
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, Animated animated);
    // Stops coasting or an animated scroll where it is.
    void stopScrolling();

    // Callbacks, assigned by the owner (a table, a screen). onDidScroll runs after every change
    // of the offset (drag, coast, wheel, code).
    std::function<void()> onDidScroll;
    std::function<void()> onWillBeginDragging;
    std::function<void(bool willDecelerate)> onDidEndDragging;
    std::function<void()> onDidEndDecelerating;
    std::function<void()> onDidEndScrollingAnimation;

    [[nodiscard]] bool shouldTakeOverTouch(const Touch& touch, Point translation) const override;

protected:
    explicit ScrollView(const ScrollViewStyle& style);

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool pressesBegan(const QKeyEvent& event) override;

private:
    enum class Motion { None, Decelerating, Bouncing, Animating };
    struct Sample {
        double time = 0;
        Point location;
    };

    [[nodiscard]] bool scrollsVertically() const;
    [[nodiscard]] bool scrollsHorizontally() const;
    [[nodiscard]] Point clamped(Point offset) const;
    [[nodiscard]] Point rubberBanded(Point offset) const;
    void applyOffset(Point offset);
    // Brings an offset that the content no longer allows back inside, unless the content moves.
    void clampRestingOffset();
    void endDrag(Point velocity);
    void startMotion(Motion motion);
    bool stepMotion(double now);
    void finishMotion();
    void updateIndicators();
    void ensureIndicators();
    [[nodiscard]] Point velocity() const;

    ScrollViewStyle m_style;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    ContentInsetAdjustmentBehavior m_adjustment = ContentInsetAdjustmentBehavior::Automatic;
    EdgeInsets m_verticalIndicatorInsets;
    EdgeInsets m_horizontalIndicatorInsets;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    KeyboardDismissMode m_keyboardDismissMode = KeyboardDismissMode::None;
    std::shared_ptr<LayoutGuide> m_contentGuide;
    std::shared_ptr<LayoutGuide> m_frameGuide;
    std::shared_ptr<Layer> m_verticalIndicator;
    std::shared_ptr<Layer> m_horizontalIndicator;
    std::optional<EdgeInsets> m_lastAdjustedInset; // as of the last layout

    bool m_tracking = false;
    bool m_dragging = false;
    Point m_dragStartOffset;
    Point m_dragStartLocation;
    std::vector<Sample> m_samples;

    Motion m_motion = Motion::None;
    Point m_velocity; // points per second, in offset space
    double m_lastStep = 0;
    Point m_animationFrom;
    Point m_animationTo;
    double m_animationStart = 0;
    // Identifies the frame callback of the current motion; a stale callback stops itself.
    std::shared_ptr<int> m_motionToken;
};

} // namespace velomi
