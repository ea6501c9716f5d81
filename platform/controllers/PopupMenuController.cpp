#include "platform/controllers/PopupMenuController.h"

#include "platform/controllers/PresentationController.h"
#include "platform/ui/Touch.h"

#include <algorithm>

namespace velomi {

namespace {

// Keeps the menu this far from the window's edges.
constexpr double kWindowMargin = 6;

// The clear layer over the whole window under the menu: a click on it closes the menu.
class PopupMenuBackdrop : public View {
public:
    static std::shared_ptr<PopupMenuBackdrop> create(std::weak_ptr<ViewController> owner)
    {
        return std::shared_ptr<PopupMenuBackdrop>(new PopupMenuBackdrop(std::move(owner)));
    }

protected:
    explicit PopupMenuBackdrop(std::weak_ptr<ViewController> owner)
        : m_owner(std::move(owner))
    {
    }

    void touchesBegan(const Touch&) override
    {
        auto owner = m_owner.lock();
        if (auto presentation = owner ? owner->presentationController() : nullptr)
            presentation->dismissByUser();
    }

private:
    std::weak_ptr<ViewController> m_owner;
};

// Where a menu of `size` goes for `anchor` inside `bounds`: below the anchor from its leading
// edge, above it when there is no room below, and pushed inside the window's edges.
Rect placeMenu(Size size, const Rect& anchor, const Rect& bounds)
{
    const Rect inner = bounds.insetBy(kWindowMargin, kWindowMargin);
    double x = anchor.minX();
    double y = anchor.maxY();
    if (y + size.height > inner.maxY() && anchor.minY() - size.height >= inner.minY())
        y = anchor.minY() - size.height;
    x = std::max(inner.minX(), std::min(x, inner.maxX() - size.width));
    y = std::max(inner.minY(), std::min(y, inner.maxY() - size.height));
    return Rect(x, y, std::min(size.width, inner.width()), std::min(size.height, inner.height()));
}

} // namespace

std::shared_ptr<PopupMenuController> PopupMenuController::create(
    std::vector<ContextMenuItem> items, const Rect& anchor, const PopupMenuStyle& style)
{
    return std::shared_ptr<PopupMenuController>(new PopupMenuController(std::move(items), anchor, style));
}

PopupMenuController::PopupMenuController(
    std::vector<ContextMenuItem> items, const Rect& anchor, const PopupMenuStyle& style)
    : m_items(std::move(items))
    , m_anchor(anchor)
    , m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void PopupMenuController::loadView()
{
    auto backdrop = PopupMenuBackdrop::create(weak_from_this());
    m_menu = PopupMenuView::create(
        m_items,
        [weak = weak_from_this()](std::size_t index) {
            if (auto self = std::static_pointer_cast<PopupMenuController>(weak.lock()))
                self->choose(index);
        },
        m_style);
    backdrop->addSubview(m_menu);
    setView(backdrop);
}

void PopupMenuController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (!m_menu)
        return;
    // The backdrop covers the window, so its coordinates are the window's.
    m_menu->setFrame(placeMenu(m_menu->sizeThatFits({}), m_anchor, view()->bounds()));
}

std::shared_ptr<View> PopupMenuController::preferredFocusView() const
{
    if (!m_menu)
        return nullptr;
    for (const auto& item : m_menu->itemViews())
        if (item->item().enabled)
            return item;
    return nullptr;
}

void PopupMenuController::choose(std::size_t index)
{
    if (m_chosen || index >= m_items.size())
        return;
    auto presentation = presentationController();
    if (!presentation || presentation->phase() != PresentationController::Phase::Presented)
        return;
    m_chosen = true;
    // The menu goes first, so that what the choice presents has the window to itself.
    dismiss(Animated::No, [action = m_items[index].action] {
        if (action)
            action();
    });
}

} // namespace velomi
