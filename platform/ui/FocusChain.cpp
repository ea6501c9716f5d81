#include "platform/ui/FocusChain.h"

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Below this opacity a view is as good as invisible (the same cut the hit test makes).
constexpr double kVisibleAlpha = 0.01;

// A heading is a stop only where a screen arrives, and takes no touches to be one.
bool isHeading(const View& view, bool headings)
{
    return headings && view.accessibilityTraits().contains(AccessibilityTrait::Header)
        && !view.accessibilityLabel().isEmpty();
}

// `anyTouch`: whether the view is visited even when it takes no touches.
bool isVisited(const View& view, bool anyTouch)
{
    return !view.isHidden() && view.alpha() > kVisibleAlpha && (view.isUserInteractionEnabled() || anyTouch)
        && view.bounds().width() > 0 && view.bounds().height() > 0;
}

// `interactive`: every view above takes touches. Headings are looked for also where nothing does
// (a title in a column that ignores touches); stops only where everything does.
void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& chain, bool headings,
    bool interactive = true)
{
    interactive = interactive && view->isUserInteractionEnabled();
    if (!isVisited(*view, headings || !interactive) || (!interactive && !headings))
        return;
    if (isHeading(*view, headings)) {
        chain.push_back(view);
        return;
    }
    auto children = view->focusChainSubviews();
    // A table's header reads before its rows: the table's own stop (its rows) follows it.
    const auto* table = dynamic_cast<const TableView*>(view.get());
    if (table && table->tableHeaderView() && !children.empty()
        && children.front() == table->tableHeaderView()) {
        collect(children.front(), chain, headings, interactive);
        children.erase(children.begin());
    }
    if (interactive && view->canBecomeFocused())
        chain.push_back(view);
    const bool rtl = view->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Whole points, so views on one line whose tops differ by a rounding error keep their order
    // along the line.
    std::stable_sort(children.begin(), children.end(), [rtl](const auto& a, const auto& b) {
        const Rect fa = a->frame();
        const Rect fb = b->frame();
        const double ya = std::round(fa.minY());
        const double yb = std::round(fb.minY());
        if (ya != yb)
            return ya < yb;
        return rtl ? fa.maxX() > fb.maxX() : fa.minX() < fb.minX();
    });
    for (const auto& child : children)
        collect(child, chain, headings, interactive);
}

} // namespace

std::vector<std::shared_ptr<View>> focusChain(const std::shared_ptr<View>& root)
{
    std::vector<std::shared_ptr<View>> chain;
    if (root)
        collect(root, chain, false);
    return chain;
}

std::shared_ptr<View> arrivalStop(const std::shared_ptr<View>& screen)
{
    std::vector<std::shared_ptr<View>> stops;
    if (screen)
        collect(screen, stops, true);
    return stops.empty() ? nullptr : stops.front();
}

bool isVisitedUnder(const View& view, const View& root)
{
    const View* child = &view;
    if (!isVisited(*child, false))
        return false;
    while (child != &root) {
        const auto parent = child->superview();
        if (!parent || !isVisited(*parent, false))
            return false;
        const auto visited = parent->focusChainSubviews();
        if (std::none_of(visited.begin(), visited.end(), [child](const auto& v) { return v.get() == child; }))
            return false;
        child = parent.get();
    }
    return true;
}

bool isFocusStop(const View& view, const View& root)
{
    return view.canBecomeFocused() && isVisitedUnder(view, root);
}

std::shared_ptr<View> nextFocusStop(
    const std::vector<std::shared_ptr<View>>& chain, const View* current, bool forward)
{
    if (chain.empty())
        return nullptr;
    const auto it
        = std::find_if(chain.begin(), chain.end(), [current](const auto& v) { return v.get() == current; });
    if (it == chain.end())
        return forward ? chain.front() : chain.back();
    const auto index = std::size_t(it - chain.begin());
    const std::size_t count = chain.size();
    return chain[forward ? (index + 1) % count : (index + count - 1) % count];
}

} // namespace velomi
