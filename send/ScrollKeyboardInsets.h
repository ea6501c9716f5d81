#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <memory>

namespace velomi {

class ScrollView;
class View;

namespace send {

// Keeps the bottom of a scroll view clear of the keyboard: while it lives it follows the
// keyboard's frame changes and hiding, and sets the scroll view's bottom content and indicator
// insets to the part of `root` the keyboard covers.
class ScrollKeyboardInsets {
public:
    ScrollKeyboardInsets(std::weak_ptr<View> root, std::weak_ptr<ScrollView> scrollView);

    void adjust(const Notification& notification);
    void reset();

private:
    void setBottomInset(double inset);

    std::weak_ptr<View> m_root;
    std::weak_ptr<ScrollView> m_scrollView;
    std::unique_ptr<NotificationCenter::ObserverToken> m_frameObserver;
    std::unique_ptr<NotificationCenter::ObserverToken> m_hideObserver;
};

} // namespace send
} // namespace velomi
