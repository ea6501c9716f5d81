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

// A table's header (a back button, a title) is read before the table, beside it, not as a row.
const View* headerOf(const View& view)
{
    const auto* table = dynamic_cast<const TableView*>(&view);
    return table ? table->tableHeaderView().get() : nullptr;
}

void collect(const View& view, std::vector<std::shared_ptr<View>>& out)
{
    const auto subviews = dynamic_cast<const Window*>(&view) ? uncoveredSubviews(view) : view.subviews();
    const View* ownHeader = headerOf(view);
    for (const auto& sub : subviews) {
        if (!isSeen(*sub) || isEmptyLabel(*sub) || sub.get() == ownHeader)
            continue;
        if (const View* header = headerOf(*sub); header && isSeen(*header))
            collect(*header, out);
        if (isExposed(*sub))
            out.push_back(sub);
        else
            collect(*sub, out);
    }
}

bool isPressable(const View& view)
{
    const AccessibilityTraits traits = view.accessibilityTraits();
    return dynamic_cast<const Control*>(&view) || traits.contains(AccessibilityTrait::Button)
        || traits.contains(AccessibilityTrait::Link);
}

void collectTexts(const View& view, QStringList& out)
{
    for (const auto& child : children(view)) {
        if (isPressable(*child))
            continue;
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
    // A row named by its own text keeps only what can be pressed: its texts are its name.
    if (dynamic_cast<const TableViewCell*>(&view) && !view.accessibilityLabel().isEmpty())
        std::erase_if(out, [](const std::shared_ptr<View>& child) { return !isPressable(*child); });
    return out;
}

std::shared_ptr<View> parent(const View& view)
{
    const View* child = &view;
    for (auto v = view.superview(); v; child = v.get(), v = v->superview()) {
        // What a table's header holds belongs to the table's own parent.
        if (headerOf(*v) == child)
            continue;
        if (isExposed(*v))
            return v;
    }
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

std::pair<QString, QString> title(const View& presentation)
{
    const View* heading = nullptr;
    std::vector<const View*> pending { &presentation };
    // Breadth first: the outermost title wins over one deeper inside (a row's own).
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const View* v = pending[i];
        if (v != &presentation && !v->isAccessibilityElement() && !dynamic_cast<const Label*>(v)
            && !isPressable(*v) && !v->accessibilityLabel().isEmpty())
            return { v->accessibilityLabel(), v->accessibilityHint() };
        if (!heading && v->accessibilityTraits().contains(AccessibilityTrait::Header)
            && !v->accessibilityLabel().isEmpty())
            heading = v;
        // A button's own title is no title of the presentation.
        if (isPressable(*v))
            continue;
        for (const auto& sub : v->subviews())
            if (isSeen(*sub))
                pending.push_back(sub.get());
    }
    return heading ? std::pair { heading->accessibilityLabel(), heading->accessibilityHint() }
                   : std::pair<QString, QString>();
}

std::shared_ptr<TableView> tableOf(const View& view)
{
    for (auto v = view.superview(); v; v = v->superview())
        if (auto table = std::dynamic_pointer_cast<TableView>(v))
            return table;
    return nullptr;
}

} // namespace velomi::AccessibleTree
