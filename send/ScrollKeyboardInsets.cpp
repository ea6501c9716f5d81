/*
 * Observes keyboard frame-change and hide notifications for as long as the object lives. Each one
 * becomes a bottom inset on a weakly held scroll view: the covered part of a weakly held root view
 * on a frame change, and zero on hide. Both views are held weakly, so the object keeps neither
 * alive and skips the update once the one it needs is gone.
 */
#include "send/ScrollKeyboardInsets.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "send/KeyboardInset.h"

namespace velomi::send {

ScrollKeyboardInsets::ScrollKeyboardInsets(std::weak_ptr<View> root, std::weak_ptr<ScrollView> scrollView)
    : m_root(std::move(root))
    , m_scrollView(std::move(scrollView))
{
    // The tokens end the observation with this object.
    auto& center = NotificationCenter::defaultCenter();
    m_frameObserver = center.addObserver(
        Keyboard::willChangeFrameNotification, [this](const Notification& note) { adjust(note); });
    m_hideObserver
        = center.addObserver(Keyboard::willHideNotification, [this](const Notification&) { reset(); });
}

void ScrollKeyboardInsets::adjust(const Notification& notification)
{
    const auto frame = Keyboard::frameEnd(notification);
    const auto root = m_root.lock();
    // A notification without an end frame, or a root view already released, leaves the insets as
    // they were. Example: root height 844, keyboard top 508 and bottom safe area 34 give an inset
    // of 302.
    if (!frame || !root)
        return;
    // The end frame is used as delivered, in window coordinates.
    setBottomInset(
        keyboardBottomInset(root->bounds().height(), frame->minY(), root->safeAreaInsets().bottom));
}

void ScrollKeyboardInsets::reset()
{
    // Hiding clears the inset whatever the last frame was.
    setBottomInset(0);
}

void ScrollKeyboardInsets::setBottomInset(double inset)
{
    const auto scrollView = m_scrollView.lock();
    if (scrollView)
        setKeyboardBottomInset(*scrollView, inset);
}

} // namespace velomi::send
