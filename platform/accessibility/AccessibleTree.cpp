#include "platform/accessibility/AccessibleTree.h"

#include "platform/controllers/AlertView.h"
#include "platform/controllers/PresentationContainerView.h"
#include "platform/host/Window.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QStringList>
#include <algorithm>

namespace velomi::AccessibleTree {

namespace {

// Below this a view is invisible; a fading toast is still there to be read.
constexpr double kTransparent = 0.01;

bool isSeen(const View& view)
{
    return !view.isHidden() && view.alpha() > kTransparent && !view.accessibilityElementsHidden();
}

// A label without text shows nothing to read.
bool isEmptyLabel(const View& view)
{
    return dynamic_cast<const Label*>(&view) && view.accessibilityLabel().isEmpty();
}

bool givesStructure(const View& view)
{
    return dynamic_cast<const Window*>(&view) || dynamic_cast<const TableView*>(&view)
        || dynamic_cast<const TableViewCell*>(&view) || dynamic_cast<const PresentationContainerView*>(&view)
        || view.accessibilityTraits().contains(AccessibilityTrait::TabBar);
}

// The window's subviews that are not covered by a modal presentation.
std::vector<std::shared_ptr<View>> uncoveredSubviews(const View& window)
{
    const auto& all = window.subviews();
    auto top = std::find_if(all.rbegin(), all.rend(), [](const std::shared_ptr<View>& view) {
        return dynamic_cast<const PresentationContainerView*>(view.get()) && isSeen(*view);
    });
    if (top == all.rend())
        return all;
    return { std::prev(top.base()), all.end() };
}

void collect(const View& view, std::vector<std::shared_ptr<View>>& out)
{
    const auto subviews = dynamic_cast<const Window*>(&view) ? uncoveredSubviews(view) : view.subviews();
    for (const auto& sub : subviews) {
        if (!isSeen(*sub) || isEmptyLabel(*sub))
            continue;
        if (isExposed(*sub))
            out.push_back(sub);
        else
            collect(*sub, out);
    }
}

void collectTexts(const View& view, QStringList& out)
{
    for (const auto& child : children(view)) {
        if (child->isAccessibilityElement()) {
            if (const QString label = child->accessibilityLabel(); !label.isEmpty())
                out.append(label);
        } else {
            collectTexts(*child, out);
        }
    }
}

} // namespace

// A control that is not an element itself is still pressed as one (a row made of labels).
bool isExposed(const View& view)
{
    return view.isAccessibilityElement() || givesStructure(view) || dynamic_cast<const Control*>(&view);
}

bool isShown(const View& view)
{
    for (const View* v = &view; v; v = v->superview().get())
        if (!isSeen(*v))
            return false;
    return true;
}

std::vector<std::shared_ptr<View>> children(const View& view)
{
    std::vector<std::shared_ptr<View>> out;
    if (view.isAccessibilityElement() && !givesStructure(view))
        return out;
    collect(view, out);
    return out;
}

std::shared_ptr<View> parent(const View& view)
{
    for (auto v = view.superview(); v; v = v->superview())
        if (isExposed(*v))
            return v;
    return nullptr;
}

bool isModal(const View& view)
{
    auto window = view.superview();
    if (!window || !dynamic_cast<const Window*>(window.get())
        || !dynamic_cast<const PresentationContainerView*>(&view))
        return false;
    const auto uncovered = uncoveredSubviews(*window);
    return !uncovered.empty() && uncovered.front().get() == &view;
}

QString composedName(const View& view)
{
    QStringList texts;
    collectTexts(view, texts);
    return texts.join(QStringLiteral(", "));
}

} // namespace velomi::AccessibleTree
