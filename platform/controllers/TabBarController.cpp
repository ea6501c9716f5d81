/*
 * Hosts child controllers and shows one at a time above a bar at the bottom, with one button per
 * child. setViewControllers reparents the children, and setSelectedIndex swaps which child's view
 * sits below the bar. While this controller is on screen, both pass appearance transitions on to
 * the children. The bar and its buttons exist only once the view has loaded; before that a
 * selection is only recorded, and viewDidLoad installs it. Ctrl with a digit, Page Up or Page Down
 * switches tabs from the keyboard.
 */
#include "platform/controllers/TabBarController.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ScreenArrival.h"
#include "platform/ui/View.h"

#include <QKeyEvent>
#include <algorithm>
#include <optional>

namespace velomi {

std::shared_ptr<TabBarController> TabBarController::create(const TabBarStyle& style)
{
    return std::shared_ptr<TabBarController>(new TabBarController(style));
}

TabBarController::TabBarController(const TabBarStyle& style)
    : m_style(style)
{
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    // m_selected is -1 when there are no tabs.
    if (m_selected < 0 || m_selected >= int(m_tabs.size()))
        return nullptr;
    return m_tabs[std::size_t(m_selected)];
}

std::shared_ptr<View> TabBarController::tabBar()
{
    // Loads the view first so that the bar exists.
    loadViewIfNeeded();
    return m_tabBar;
}

void TabBarController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_tabBar = View::create();
    m_tabBar->setBackgroundColor(m_style.barColor);
    view()->addSubview(m_tabBar);
    if (auto selected = selectedViewController())
        view()->insertSubviewBelow(selected->view(), m_tabBar.get());
    rebuildItems();
}

void TabBarController::rebuildItems()
{
    // Before the view loads there is no bar; viewDidLoad builds the buttons then.
    if (!m_tabBar)
        return;
    for (const auto& item : m_items)
        item->removeFromSuperview();
    m_items.clear();
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const TabBarItem& tab = m_tabs[i]->tabBarItem();
        auto configuration = ButtonConfiguration::plain();
        configuration.title = tab.title;
        configuration.titleFont = Font::system(m_style.itemTitleSize, FontWeight::Medium);
        configuration.image
            = Image::systemNamed(tab.imageName, SymbolConfiguration { m_style.itemImageSize });
        configuration.imagePadding = m_style.itemImagePadding;
        auto item = Button::create();
        item->setConfiguration(configuration);
        // The identifier follows the position: tab.0, tab.1 and so on.
        item->setAccessibilityIdentifier(QStringLiteral("tab.%1").arg(i));
        // The captured index stays right because setViewControllers rebuilds every button. The
        // weak capture keeps a button from keeping this controller alive.
        item->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this(), index = int(i)] {
            if (auto self = std::static_pointer_cast<TabBarController>(weak.lock()))
                self->setSelectedIndex(index);
        });
        m_tabBar->addSubview(item);
        m_items.push_back(item);
    }
    updateItemStates();
    view()->setNeedsLayout();
}

void TabBarController::updateItemStates()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const bool selected = int(i) == m_selected;
        const TabBarItem& tab = m_tabs[i]->tabBarItem();
        const QString& symbol
            = selected && !tab.selectedImageName.isEmpty() ? tab.selectedImageName : tab.imageName;
        if (auto configuration = m_items[i]->configuration()) {
            configuration->image = Image::systemNamed(symbol, SymbolConfiguration { m_style.itemImageSize });
            m_items[i]->setConfiguration(configuration);
        }
        m_items[i]->setSelected(selected);
        // The selected button gets no tint override; the others use unselectedColor.
        m_items[i]->setTintColor(selected ? std::nullopt : std::optional<Color>(m_style.unselectedColor));
    }
}

void TabBarController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    auto root = viewIfLoaded();
    const double bottom = root->safeAreaInsets().bottom;
    const Rect bounds = root->bounds();
    // The bar reaches under the bottom safe inset while the buttons keep barHeight: with a
    // barHeight of 49 and an inset of 34, the bar is 83 tall and the buttons are 49.
    const double barHeight = m_style.barHeight + bottom;
    m_tabBar->setFrame(Rect(0, bounds.height() - barHeight, bounds.width(), barHeight));
    // Buttons share the width equally: 390 points with three tabs gives 130 each.
    const double itemWidth = m_items.empty() ? 0 : bounds.width() / double(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setFrame(Rect(itemWidth * double(i), 0, itemWidth, m_style.barHeight));
    layoutSelected();
}

void TabBarController::layoutSelected()
{
    auto selected = selectedViewController();
    auto root = viewIfLoaded();
    if (!selected || !root)
        return;
    auto child = selected->viewIfLoaded();
    // Lays out only a child view that sits directly in this controller's view.
    if (!child || child->superview() != root)
        return;
    Rect frame = root->bounds();
    // A hidden bar leaves the child the full height.
    if (!m_tabBar->isHidden())
        frame.size.height = std::max(0.0, frame.height() - m_tabBar->frame().height());
    child->setFrame(frame);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, Animated)
{
    // Null entries are dropped before anything else.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    auto self = shared_from_this();
    auto previous = selectedViewController();
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    // The old selection's disappearance begins before it can be removed as a child; the end call
    // further down balances it.
    if (previous && onScreen)
        previous->beginAppearanceTransition(false, Animated::No);
    for (const auto& old : m_tabs) {
        // Controllers that are also in the new list stay children; only dropped ones are removed.
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end())
            continue;
        if (auto v = old->viewIfLoaded())
            v->removeFromSuperview();
        old->willMoveToParent(nullptr);
        old->removeFromParent();
    }
    for (const auto& c : controllers) {
        // Already a child of this controller, so it is not added twice.
        if (c->parent().get() == this)
            continue;
        addChild(c);
        c->didMoveToParent(self);
    }
    m_tabs = std::move(controllers);
    // An out-of-range selection resets to the first tab, or to -1 when empty. An index still in
    // range is kept, even if it now points at a different controller.
    if (m_selected < 0 || m_selected >= int(m_tabs.size()))
        m_selected = m_tabs.empty() ? -1 : 0;
    auto selected = selectedViewController();
    if (isViewLoaded()) {
        if (previous && previous != selected)
            if (auto v = previous->viewIfLoaded())
                v->removeFromSuperview();
        if (selected) {
            view()->insertSubviewBelow(selected->view(), m_tabBar.get());
            layoutSelected();
        }
    }
    rebuildItems();
    // Appearance begins only for a newly selected controller.
    if (onScreen && selected && selected != previous)
        selected->beginAppearanceTransition(true, Animated::No);
    if (previous && onScreen)
        previous->endAppearanceTransition();
    if (selected && onScreen)
        selected->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(m_tabs.size()) || index == m_selected)
        return;
    auto previous = selectedViewController();
    m_selected = index;
    auto selected = selectedViewController();
    // Before the view loads only the index changes; viewDidLoad installs the view.
    if (!isViewLoaded())
        return;
    updateItemStates();
    // Here Appearing also counts as on screen, whereas setViewControllers checks only for
    // Appeared.
    const bool onScreen
        = appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, Animated::No);
    if (previous)
        if (auto v = previous->viewIfLoaded())
            v->removeFromSuperview();
    view()->insertSubviewBelow(selected->view(), m_tabBar.get());
    layoutSelected();
    if (onScreen) {
        selected->beginAppearanceTransition(true, Animated::No);
        if (previous)
            previous->endAppearanceTransition();
        selected->endAppearanceTransition();
        ScreenArrival::arrived(selected->view());
    }
}

bool TabBarController::performKeyCommand(const QKeyEvent& event)
{
    // The keypad modifier is stripped, so Ctrl with a keypad digit works too.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int count = int(m_tabs.size());
    if (modifiers != Qt::ControlModifier || count == 0)
        return ViewController::performKeyCommand(event);
    const int key = event.key();
    std::optional<int> target;
    // Ctrl+1 selects the first tab; a digit past the tab count falls through to the base handler.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && key - Qt::Key_1 < count)
        target = key - Qt::Key_1;
    else if (key == Qt::Key_PageDown)
        target = (selectedIndex() + 1) % count;
    else if (key == Qt::Key_PageUp)
        target = (selectedIndex() + count - 1) % count;
    if (!target)
        return ViewController::performKeyCommand(event);
    // The key is consumed even when the target tab is already selected.
    setSelectedIndex(*target);
    return true;
}

} // namespace velomi
