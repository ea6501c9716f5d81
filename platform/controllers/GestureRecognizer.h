#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {

class GestureRecognizer;
class View;
struct Touch;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Decides whether a recognizer may start; held weakly by the recognizer.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) = 0;
};

// Watches the touches that begin in its view or the view's descendants, next to the view that was
// hit. The host routes every touch to the recognizers of the hit view's ancestors, innermost first;
// the first one to begin wins the touch and the hit view gets touchesCancelled (see cancelsTouchesInView).
//
// Recognizers are attached through a side table keyed weakly by view: a removed view never stays
// alive because of it, and its recognizers are dropped with it.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    virtual ~GestureRecognizer() = default;

    // Attaching a recognizer that belongs to another view moves it.
    static void attach(
        const std::shared_ptr<View>& view, const std::shared_ptr<GestureRecognizer>& recognizer);
    void detach();
    // The recognizers of `view`, in the order attached.
    [[nodiscard]] static std::vector<std::shared_ptr<GestureRecognizer>> recognizers(const View& view);

    [[nodiscard]] std::shared_ptr<View> view() const { return m_view.lock(); }
    [[nodiscard]] GestureState state() const { return m_state; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // When true (the default), the hit view's touch is cancelled once this recognizer begins.
    [[nodiscard]] bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    [[nodiscard]] std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { m_delegate = delegate; }

    // Runs at every state change to Began, Changed, Ended or Cancelled.
    void setOnAction(std::function<void(GestureRecognizer&)> action) { m_onAction = std::move(action); }

    // Touch entry points used by the host's touch routing; not for screens.
    void handleTouch(const Touch& touch);
    // Back to Possible for the next touch.
    void reset();
    // The touch's location in `view`'s coordinates (the attached view when nullptr).
    [[nodiscard]] Point location(const View* in = nullptr) const;

protected:
    GestureRecognizer() = default;

    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);
    virtual void didReset() { }

    // Moves to `state`; a move to Began first asks the delegate and fails when it refuses.
    void setState(GestureState state);
    [[nodiscard]] Point rootLocation() const { return m_rootLocation; }

private:
    std::weak_ptr<View> m_view;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::function<void(GestureRecognizer&)> m_onAction;
    GestureState m_state = GestureState::Possible;
    Point m_rootLocation;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
};

} // namespace velomi
