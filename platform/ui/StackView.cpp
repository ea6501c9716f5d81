/*
 * Keeps an ordered list of arranged subviews and regenerates layout constraints for them. Setters
 * and list edits only call rebuild, which marks constraints and layout dirty. updateConstraints
 * then deactivates the previous generated set and collects the visible arranged views that are
 * still its subviews. It passes them to generate, which chains the views along the axis and aligns
 * them across it. generate is templated on anchor-picking structs so one body serves both axes,
 * with the margins remapped into along and cross terms. Custom spacings refer to their view
 * weakly, so an entry lapses once its view is destroyed.
 */
#include "platform/ui/StackView.h"

#include "platform/layout/LayoutConstraint.h"

#include <algorithm>

namespace velomi {

namespace {

// Lets a stack that aligns its views (rather than filling) shrink round the largest of them
// across its axis, below every priority callers use.
constexpr LayoutPriority kCollapsePriority = 25;

// The Along structs pick the start, end and size anchors; the Cross variants add a centre anchor
// for Center alignment.
struct VerticalAlong {
    static LayoutYAxisAnchor start(const LayoutItem& i) { return i.topAnchor(); }
    static LayoutYAxisAnchor end(const LayoutItem& i) { return i.bottomAnchor(); }
    static LayoutDimension size(const LayoutItem& i) { return i.heightAnchor(); }
};

struct HorizontalAlong {
    static LayoutXAxisAnchor start(const LayoutItem& i) { return i.leadingAnchor(); }
    static LayoutXAxisAnchor end(const LayoutItem& i) { return i.trailingAnchor(); }
    static LayoutDimension size(const LayoutItem& i) { return i.widthAnchor(); }
};

struct HorizontalCross : HorizontalAlong {
    static LayoutXAxisAnchor center(const LayoutItem& i) { return i.centerXAnchor(); }
};

struct VerticalCross : VerticalAlong {
    static LayoutYAxisAnchor center(const LayoutItem& i) { return i.centerYAnchor(); }
};

// Insets in stack terms: "along" is the stacking axis and "cross" is the other axis.
struct Margins {
    double alongStart = 0, alongEnd = 0, crossStart = 0, crossEnd = 0;
};

template <class Along, class Cross>
void generate(const StackView& stack, const std::vector<View*>& views, const Margins& m,
    std::vector<LayoutConstraint>& out)
{
    if (views.empty()) {
        // With no visible views nothing sizes the stack along the axis, so a weak zero-size
        // constraint lets it collapse; no cross constraints are made.
        out.push_back(Along::size(stack).equalToConstant(0).withPriority(kCollapsePriority));
        return;
    }
    View* first = views.front();
    out.push_back(Along::start(*first).equalTo(Along::start(stack), m.alongStart));
    for (std::size_t i = 1; i < views.size(); ++i) {
        const View* previous = views[i - 1];
        // The gap belongs to the view before it: that view's custom spacing if it has one,
        // otherwise the stack's spacing.
        const double gap = stack.customSpacing(previous).value_or(stack.spacing());
        out.push_back(Along::start(*views[i]).equalTo(Along::end(*previous), gap));
        // FillEqually ties each later view's size to the first view's size; Fill adds no size
        // constraint.
        if (stack.distribution() == StackDistribution::FillEqually)
            out.push_back(Along::size(*views[i]).equalTo(Along::size(*first)));
    }
    // The constant is negative because the last view's end sits inside the stack's end; for
    // example, alongEnd 8 puts it 8 points before that end.
    out.push_back(Along::end(*views.back()).equalTo(Along::end(stack), -m.alongEnd));

    const StackAlignment alignment = stack.alignment();
    for (View* view : views) {
        // Fill pins both cross edges, Leading pins only the start, Trailing only the end, and
        // Center neither. An unpinned edge is only kept within the margins.
        const bool pinStart = alignment == StackAlignment::Fill || alignment == StackAlignment::Leading;
        const bool pinEnd = alignment == StackAlignment::Fill || alignment == StackAlignment::Trailing;
        if (pinStart)
            out.push_back(Cross::start(*view).equalTo(Cross::start(stack), m.crossStart));
        else
            out.push_back(Cross::start(*view).greaterThanOrEqualTo(Cross::start(stack), m.crossStart));
        if (pinEnd)
            out.push_back(Cross::end(*view).equalTo(Cross::end(stack), -m.crossEnd));
        else
            out.push_back(Cross::end(*view).lessThanOrEqualTo(Cross::end(stack), -m.crossEnd));
        if (alignment == StackAlignment::Center)
            out.push_back(
                Cross::center(*view).equalTo(Cross::center(stack), (m.crossStart - m.crossEnd) / 2));
    }
    // Non-fill alignments only bound the views from inside, so this weak zero-size constraint
    // shrinks the stack across the axis to its largest view.
    if (alignment != StackAlignment::Fill)
        out.push_back(Cross::size(stack).equalToConstant(0).withPriority(kCollapsePriority));
}

} // namespace

std::shared_ptr<StackView> StackView::create(const std::vector<std::shared_ptr<View>>& arrangedSubviews)
{
    // Each view goes through addArrangedSubview, so a view listed twice ends up once, at its later
    // position.
    auto stack = std::shared_ptr<StackView>(new StackView());
    for (const auto& view : arrangedSubviews)
        stack->addArrangedSubview(view);
    return stack;
}

StackView::StackView()
{
    // Constraints are marked dirty from the start, so even an empty stack gets its collapse
    // constraint.
    setNeedsUpdateConstraints();
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view)
{
    insertArrangedSubview(view, m_arranged.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    if (!view || view.get() == this)
        return;
    // An already arranged view is moved. After it is erased, an index past its old slot drops by
    // one; for example, moving A to 2 in [A,B,C] gives [B,A,C].
    auto existing = std::find(m_arranged.begin(), m_arranged.end(), view);
    if (existing != m_arranged.end()) {
        const auto oldIndex = std::size_t(existing - m_arranged.begin());
        m_arranged.erase(existing);
        if (index > oldIndex)
            --index;
    }
    // An out-of-range index clamps to the end.
    index = std::min(index, m_arranged.size());
    m_arranged.insert(m_arranged.begin() + std::ptrdiff_t(index), view);
    view->setPinnedToFrame(false);
    // The view is added only if it is not already a subview here, so re-inserting it does not
    // re-add it.
    if (view->superview().get() != this)
        addSubview(view);
    rebuild();
}

void StackView::removeArrangedSubview(const View* view)
{
    auto it
        = std::find_if(m_arranged.begin(), m_arranged.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_arranged.end())
        return;
    // The view stays a subview; its generated constraints go at the next update.
    m_arranged.erase(it);
    rebuild();
}

void StackView::willRemoveSubview(const std::shared_ptr<View>& subview)
{
    View::willRemoveSubview(subview);
    // A removed subview also leaves the arranged list, so no generated constraint refers to it.
    removeArrangedSubview(subview.get());
}

void StackView::subviewHiddenDidChange(View& subview)
{
    View::subviewHiddenDidChange(subview);
    // Only an arranged view's visibility change triggers a rebuild, because hidden views are left
    // out of the chain.
    if (std::any_of(m_arranged.begin(), m_arranged.end(), [&](const auto& v) { return v.get() == &subview; }))
        rebuild();
}

void StackView::setAxis(LayoutAxis axis)
{
    if (m_axis == axis)
        return;
    m_axis = axis;
    rebuild();
}

void StackView::setSpacing(double spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    rebuild();
}

void StackView::setDistribution(StackDistribution distribution)
{
    if (m_distribution == distribution)
        return;
    m_distribution = distribution;
    rebuild();
}

void StackView::setAlignment(StackAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    rebuild();
}

void StackView::setCustomSpacing(double spacing, const View* after)
{
    // This also prunes entries whose view has been destroyed and drops any earlier entry for
    // after. A view that is not arranged gets no new entry, but its old entry is still removed.
    std::erase_if(m_customSpacings,
        [&](const CustomSpacing& c) { return c.view.expired() || c.view.lock().get() == after; });
    auto it
        = std::find_if(m_arranged.begin(), m_arranged.end(), [&](const auto& v) { return v.get() == after; });
    if (it != m_arranged.end())
        m_customSpacings.push_back({ *it, spacing });
    rebuild();
}

std::optional<double> StackView::customSpacing(const View* after) const
{
    for (const auto& c : m_customSpacings)
        if (c.view.lock().get() == after)
            return c.spacing;
    return std::nullopt;
}

void StackView::setLayoutMargins(const DirectionalEdgeInsets& margins)
{
    if (m_margins == margins)
        return;
    m_margins = margins;
    // Margins matter only with relative arrangement on, so otherwise no rebuild is needed.
    if (m_marginsRelative)
        rebuild();
}

void StackView::setLayoutMarginsRelativeArrangement(bool relative)
{
    if (m_marginsRelative == relative)
        return;
    m_marginsRelative = relative;
    rebuild();
}

void StackView::rebuild()
{
    setNeedsUpdateConstraints();
    setNeedsLayout();
}

void StackView::updateConstraints()
{
    View::updateConstraints();
    // The old set is deactivated before the new one is built, so the two never coexist.
    LayoutConstraint::deactivate(m_generated);
    m_generated.clear();
    std::vector<View*> visible;
    for (const auto& view : m_arranged)
        if (!view->isHidden() && view->superview().get() == this)
            visible.push_back(view.get());
    const DirectionalEdgeInsets insets = m_marginsRelative ? m_margins : DirectionalEdgeInsets {};
    if (m_axis == LayoutAxis::Vertical)
        generate<VerticalAlong, HorizontalCross>(
            *this, visible, { insets.top, insets.bottom, insets.leading, insets.trailing }, m_generated);
    else
        generate<HorizontalAlong, VerticalCross>(
            *this, visible, { insets.leading, insets.trailing, insets.top, insets.bottom }, m_generated);
    for (auto& c : m_generated)
        c.setIdentifier(QStringLiteral("stack"));
    LayoutConstraint::activate(m_generated);
}

} // namespace velomi
