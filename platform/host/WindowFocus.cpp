// The window's keyboard focus: the focused view, the focus chain of the controller on top, the
// ring, and the order in which a key is offered around.
#include "platform/controllers/PopupMenuController.h"
#include "platform/controllers/PresentationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Layer.h"
#include "platform/host/Window.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/ScreenArrival.h"
#include "platform/ui/ScrollView.h"

#include <QKeyEvent>
#include <algorithm>

namespace velomi {

namespace {

bool isInside(const View& view, const View* root)
{
    return root && view.isDescendant(root);
}

Qt::KeyboardModifiers plainModifiers(const QKeyEvent& event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}

std::shared_ptr<ScrollView> firstScrollView(const std::shared_ptr<View>& view)
{
    if (!view || view->isHidden())
        return nullptr;
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && scroll->isScrollEnabled())
        return scroll;
    for (const auto& sub : view->subviews())
        if (auto found = firstScrollView(sub))
            return found;
    return nullptr;
}

} // namespace

std::shared_ptr<View> Window::keyboardRoot() const
{
    auto top = topViewController();
    return top ? top->view() : nullptr;
}

std::shared_ptr<ViewController> Window::keyCommandController() const
{
    auto controller = topViewController();
    while (controller)
        if (auto child = controller->childForKeyCommands())
            controller = child;
        else
            break;
    return controller;
}

std::shared_ptr<View> Window::focusedView() const
{
    auto root = keyboardRoot();
    if (auto focused = m_focused.lock(); focused && isInside(*focused, root.get()))
        return focused;
    // Back under a controller whose focus was saved (a presentation went): it returns.
    auto top = topViewController();
    for (const auto& entry : m_savedFocus)
        if (auto saved = entry.view.lock();
            saved && entry.controller.lock() == top && isInside(*saved, root.get()))
            return saved;
    return nullptr;
}

int Window::addFocusObserver(std::function<void(const std::shared_ptr<View>&)> observer)
{
    const int id = m_nextFocusObserver++;
    m_focusObservers.emplace_back(id, std::move(observer));
    return id;
}

void Window::removeFocusObserver(int id)
{
    std::erase_if(m_focusObservers, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::shared_ptr<View>> Window::focusChain() const
{
    return velomi::focusChain(keyboardRoot());
}

bool Window::isFocusRingVisible() const
{
    return m_keyboardInUse && focusedView() != nullptr;
}

void Window::setFocusRingColor(const Color& color)
{
    m_style.focusRingColor = color;
    if (m_focusRing)
        m_focusRing->setBorderColor(color);
}

bool Window::acceptsKeyboardInput(const View& view) const
{
    auto root = keyboardRoot();
    return isInside(view, root.get());
}

void Window::recordFocus(const std::shared_ptr<View>& view)
{
    m_focused = view;
    m_focusAncestors.clear();
    m_focusController = keyCommandController();
    m_focusedFrame = view ? view->convert(view->bounds(), nullptr) : Rect();
    if (view)
        for (auto up = view->superview(); up; up = up->superview())
            m_focusAncestors.push_back(up);
    std::erase_if(m_savedFocus, [](const SavedFocus& saved) { return saved.controller.expired(); });
    auto top = topViewController();
    if (!top || !view)
        return;
    auto it = std::find_if(m_savedFocus.begin(), m_savedFocus.end(),
        [&](const SavedFocus& saved) { return saved.controller.lock() == top; });
    if (it == m_savedFocus.end())
        m_savedFocus.push_back({ top, view });
    else
        it->view = view;
}

bool Window::setFocusedView(const std::shared_ptr<View>& view)
{
    auto self = shared_from_this();
    if (view) {
        const auto chain = focusChain();
        if (std::find(chain.begin(), chain.end(), view) == chain.end())
            return false;
    }
    auto responder = KeyboardFocus::firstResponder();
    if (view && dynamic_cast<KeyboardResponder*>(view.get())) {
        if (!KeyboardFocus::makeFirstResponder(view))
            return false;
    } else if (responder && acceptsKeyboardInput(*responder)
        && !KeyboardFocus::resignFirstResponder(responder.get())) {
        return false;
    }
    m_lastResponder = KeyboardFocus::firstResponder();
    recordFocus(view);
    revealFocusedView();
    placeFocusRing();
    notifyFocusIfChanged();
    return true;
}

bool Window::moveFocus(FocusMove move)
{
    const auto chain = focusChain();
    auto current = focusedView();
    // A text that refuses to let go keeps focus; try no further.
    auto next = nextFocusStop(chain, current.get(), move == FocusMove::Next);
    m_keyboardInUse = true;
    if (!next || next == current) {
        placeFocusRing();
        return next != nullptr;
    }
    return setFocusedView(next);
}

void Window::revealFocusedView()
{
    auto focused = focusedView();
    if (!focused)
        return;
    const Rect ring = focused->focusRingShape().rect;
    for (auto v = focused->superview(); v; v = v->superview())
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v); scroll && scroll->isScrollEnabled())
            scroll->scrollRectToVisible(focused->convert(ring, scroll.get()), Animated::No);
}

void Window::notifyFocusIfChanged()
{
    auto focused = focusedView();
    if (m_notifiedFocus.lock() == focused)
        return;
    m_notifiedFocus = focused;
    auto self = shared_from_this();
    AccessibilityNotifications::post(AccessibilityNotification::FocusChanged, focused.get());
    const auto observers = m_focusObservers;
    for (const auto& [id, observer] : observers)
        if (observer)
            observer(focused);
}

void Window::refreshFocus()
{
    auto root = keyboardRoot();
    // A text that began editing (a click, code) takes focus.
    auto responder = KeyboardFocus::firstResponder();
    if (responder != m_lastResponder.lock()) {
        m_lastResponder = responder;
        if (responder && isInside(*responder, root.get()))
            recordFocus(responder);
    }
    replaceLostFocus();
    m_focused = focusedView();
    focusArrivedScreen(root);
    focusArrivedPresentation();
    placeFocusRing();
    notifyFocusIfChanged();
}

void Window::focusArrivedScreen(const std::shared_ptr<View>& root)
{
    // Waits while the screen is covered by a presentation or not on this window yet.
    auto screen = ScreenArrival::pending();
    if (!screen || !isInside(*screen, root.get()))
        return;
    ScreenArrival::clear();
    if (auto focused = m_focused.lock(); focused && isInside(*focused, screen.get()))
        return;
    auto stop = arrivalStop(screen);
    if (!stop)
        return;
    const auto chain = focusChain();
    if (std::find(chain.begin(), chain.end(), stop) != chain.end()) {
        setFocusedView(stop);
        return;
    }
    // A heading, focusable only for this: nothing edits while it has focus.
    auto responder = KeyboardFocus::firstResponder();
    if (responder && acceptsKeyboardInput(*responder)
        && !KeyboardFocus::resignFirstResponder(responder.get()))
        return;
    m_lastResponder = KeyboardFocus::firstResponder();
    m_arrivalHeading = stop;
    recordFocus(stop);
}

void Window::replaceLostFocus()
{
    // Only within the screen that had it: after a push, a tab switch or a presentation, focus
    // starts afresh there.
    auto controller = keyCommandController();
    auto root = keyboardRoot();
    auto screen = controller ? controller->viewIfLoaded() : nullptr;
    if (!screen || !root || m_focusController.lock() != controller || m_focusAncestors.empty()
        || !isInside(*screen, root.get()))
        return;
    auto focused = focusedView();
    if (focused
        && (isFocusStop(*focused, *root)
            || (focused == m_arrivalHeading.lock() && isVisitedUnder(*focused, *root))))
        return;
    // The focused control went (its row was deleted, it was hidden): focus goes to the closest
    // container still shown, so the next Tab goes on from there. What replaced the control (an
    // empty list's call to action) has no frame before the next layout pass; run it now.
    layoutIfNeeded();
    const auto ancestors = m_focusAncestors;
    for (const auto& weak : ancestors) {
        auto ancestor = weak.lock();
        if (!ancestor || !isInside(*ancestor, screen.get()) || !isVisitedUnder(*ancestor, *root))
            continue;
        // A list that is itself a stop shows its current row, now the one after the lost one.
        if (isFocusStop(*ancestor, *root)) {
            setFocusedView(ancestor);
            return;
        }
        const auto chain = velomi::focusChain(ancestor);
        if (chain.empty())
            continue;
        // Else the stop a Tab from the lost one would reach (an empty list's call to action):
        // the first from where it was on, in reading order, else the last.
        const auto after = std::find_if(chain.begin(), chain.end(), [this](const auto& stop) {
            return stop->convert(stop->bounds(), nullptr).minY() >= m_focusedFrame.minY() - 1;
        });
        setFocusedView(after != chain.end() ? *after : chain.back());
        return;
    }
}

void Window::focusArrivedPresentation()
{
    auto top = topViewController();
    auto presentation = top ? top->presentationController() : nullptr;
    if (!presentation || presentation->phase() != PresentationController::Phase::Presented
        || m_focusedPresentation.lock() == presentation)
        return;
    if (focusedView()) {
        m_focusedPresentation = presentation;
        return;
    }
    // Once per presentation: a person may then move focus anywhere, or nowhere. A view not laid
    // out yet is no stop; the next frame tries again.
    auto view = presentation->initialFocusView();
    if (!view || setFocusedView(view))
        m_focusedPresentation = presentation;
}

void Window::placeFocusRing()
{
    if (!m_focusRing)
        return;
    auto focused = focusedView();
    const bool visible = focused && m_keyboardInUse && !focused->isHidden();
    bool changed = false;
    if (m_focusRing->isHidden() == visible) {
        m_focusRing->setHidden(!visible);
        changed = true;
    }
    if (visible) {
        const FocusRingShape shape = focused->focusRingShape();
        const double outset = m_style.focusRingGap + m_style.focusRingWidth;
        const Rect frame = focused->convert(shape.rect, nullptr).insetBy(-outset, -outset);
        if (m_focusRing->frame() != frame) {
            m_focusRing->setFrame(frame);
            changed = true;
        }
        if (m_focusRing->cornerRadius() != shape.cornerRadius + outset) {
            m_focusRing->setCornerRadius(shape.cornerRadius + outset);
            changed = true;
        }
    }
    // The ring belongs to no view that would ask for the frame itself.
    if (changed)
        requestFrame();
}

bool Window::handleKeyPress(const QKeyEvent& event)
{
    auto self = shared_from_this();
    refreshFocus();
    const auto modifiers = plainModifiers(event);
    const bool tab = event.key() == Qt::Key_Backtab
        || (event.key() == Qt::Key_Tab && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier));
    if (tab) {
        const bool back = event.key() == Qt::Key_Backtab || modifiers == Qt::ShiftModifier;
        moveFocus(back ? FocusMove::Previous : FocusMove::Next);
        return true;
    }
    m_keyPressTarget.reset();
    // The editing text first, unless a presentation has come over it.
    if (auto responder = KeyboardFocus::firstResponder();
        responder && acceptsKeyboardInput(*responder) && KeyboardFocus::deliverKeyPress(event)) {
        refreshFocus();
        return true;
    }
    if (auto focused = focusedView()) {
        if (focused->handleKeyPress(event)) {
            m_keyPressTarget = focused;
            m_keyboardInUse = true;
            refreshFocus();
            return true;
        }
    }
    auto top = topViewController();
    for (auto controller = keyCommandController(); controller; controller = controller->parent()) {
        if (controller->performKeyCommand(event)) {
            refreshFocus();
            return true;
        }
        if (controller == top)
            break;
    }
    const bool used = performWindowKey(event);
    if (used)
        refreshFocus();
    return used;
}

bool Window::handleKeyRelease(const QKeyEvent& event)
{
    auto target = m_keyPressTarget.lock();
    if (!target || !acceptsKeyboardInput(*target))
        return false;
    const bool used = target->handleKeyRelease(event);
    if (!event.isAutoRepeat())
        m_keyPressTarget.reset();
    refreshFocus();
    return used;
}

bool Window::performWindowKey(const QKeyEvent& event)
{
    const auto modifiers = plainModifiers(event);
    switch (event.key()) {
    case Qt::Key_Escape:
        return modifiers == Qt::NoModifier && handleEscape();
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        if (modifiers != Qt::NoModifier || !focusedView())
            return false;
        const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
        const bool forward
            = event.key() == Qt::Key_Down || event.key() == (rtl ? Qt::Key_Left : Qt::Key_Right);
        return moveFocus(forward ? FocusMove::Next : FocusMove::Previous);
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        auto controller = keyCommandController();
        auto scroll = controller ? firstScrollView(controller->view()) : nullptr;
        return scroll && scroll->scrollForKey(event);
    }
    case Qt::Key_Menu:
        return showContextMenu(std::nullopt);
    case Qt::Key_F10:
        return modifiers == Qt::ShiftModifier && showContextMenu(std::nullopt);
    default:
        return false;
    }
}

void Window::pointerPressed(Point point)
{
    m_keyboardInUse = false;
    auto root = keyboardRoot();
    auto hit = hitTest(convertFrom(point, nullptr));
    for (auto v = hit; v && v.get() != this; v = v->superview()) {
        if (!isInside(*v, root.get()))
            break;
        if (v->canBecomeFocused()) {
            // The click itself begins any editing; focus only follows.
            recordFocus(v);
            break;
        }
    }
    placeFocusRing();
    notifyFocusIfChanged();
}

bool Window::showContextMenu(std::optional<Point> point)
{
    auto self = shared_from_this();
    // A second right-click, elsewhere, replaces an open menu as on any desktop.
    if (auto open = std::dynamic_pointer_cast<PopupMenuController>(topViewController()))
        open->dismiss(Animated::No);
    auto top = topViewController();
    auto root = keyboardRoot();
    if (!top || !root)
        return false;
    std::shared_ptr<View> view;
    Point location;
    Rect anchor;
    if (point) {
        pointerPressed(*point);
        view = hitTest(convertFrom(*point, nullptr));
        if (view)
            location = view->convertFrom(*point, nullptr);
        anchor = Rect(*point, Size {});
    } else {
        view = focusedView();
        if (view) {
            const Rect ring = view->focusRingShape().rect;
            location = ring.center();
            // From the keyboard the menu opens below the focused item.
            anchor = view->convert(ring, nullptr);
        }
    }
    if (!view || !isInside(*view, root.get()))
        return false;
    // A click into text places focus there first, so its choices act on that text.
    if (auto* input = dynamic_cast<KeyboardResponder*>(view.get());
        input && !KeyboardFocus::isFirstResponder(view.get()))
        KeyboardFocus::makeFirstResponder(view);
    auto items = view->contextMenuItems(location);
    if (items.empty())
        return false;
    return top->present(PopupMenuController::create(std::move(items), anchor), Animated::No);
}

PointerStyle Window::pointerStyleAt(Point point)
{
    auto root = keyboardRoot();
    for (auto v = hitTest(convertFrom(point, nullptr)); v; v = v->superview()) {
        if (root && !isInside(*v, root.get()))
            return PointerStyle::Arrow;
        if (const PointerStyle style = v->pointerStyle(); style != PointerStyle::Automatic)
            return style;
    }
    return PointerStyle::Arrow;
}

bool Window::scrollContentByWheel(Point delta)
{
    auto controller = keyCommandController();
    auto scroll = controller ? firstScrollView(controller->view()) : nullptr;
    return scroll && scroll->scrollByWheel(delta);
}

} // namespace velomi
