/*
 * Gives each layout item four solver variables and a small shared reference that anchors and
 * constraints hold, and builds the solver terms for each attribute from those variables. The item
 * keeps its active constraints, intrinsic priorities, layout direction, automatic-frame pins and
 * owned guides. When any of these changes, it tells its engine, if it has one. An automatic frame
 * is four required constraints (left, top, width, height) that are created once and afterwards
 * only change constant. Destruction leaves the engine first, then deactivates the attached
 * constraints, orphans the guides and nulls the reference.
 */
#include "platform/layout/LayoutItem.h"

#include "platform/layout/LayoutConstraintData.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"

#include <algorithm>

namespace velomi {

namespace {

// Ids start at 1 and grow by one per constructed item; debug names such as "item#3" show them.
std::uint64_t nextItemId()
{
    static std::uint64_t id = 0;
    return ++id;
}

// Keeps priorities within 1 to 1000: 0 becomes 1, and 1200 becomes 1000 (required).
LayoutPriority clampedPriority(LayoutPriority priority)
{
    return std::clamp(priority, 1.0f, kLayoutPriorityRequired);
}

int axisIndex(LayoutAxis axis)
{
    return axis == LayoutAxis::Horizontal ? 0 : 1;
}

} // namespace

LayoutItem::LayoutItem()
    : m_id(nextItemId())
    , m_ref(std::make_shared<detail::LayoutItemRef>())
{
    // The reference points back here until the destructor nulls it; anchors and constraints share
    // it, so it can outlive the item.
    m_ref->item = this;
}

LayoutItem::~LayoutItem()
{
    // Leaving the engine first takes every constraint mentioning the item out of the solver before
    // they are deactivated below.
    if (m_engine)
        m_engine->removeItem(*this);
    // The loop walks a moved-out copy, so it does not depend on m_constraints, which deactivation
    // may edit through detachConstraint.
    const std::vector<LayoutConstraint> constraints = std::move(m_constraints);
    // A moved-from vector is valid but unspecified; clearing makes it definitely empty.
    m_constraints.clear();
    for (const LayoutConstraint& constraint : constraints)
        constraint.setActive(false);
    // Guides stay in m_guides but their owningItem() reads null from now on.
    for (const auto& guide : m_guides)
        guide->m_owner.reset();
    // Done last, so every surviving anchor and constraint sees the item as gone.
    m_ref->item = nullptr;
}

LayoutSize LayoutItem::intrinsicContentSize() const
{
    return LayoutSize { kNoIntrinsicMetric, kNoIntrinsicMetric };
}

QString LayoutItem::layoutDebugName() const
{
    return QStringLiteral("item#%1").arg(m_id);
}

LayoutXAxisAnchor LayoutItem::leadingAnchor() const
{
    return { m_ref, LayoutAttribute::Leading };
}
LayoutXAxisAnchor LayoutItem::trailingAnchor() const
{
    return { m_ref, LayoutAttribute::Trailing };
}
LayoutXAxisAnchor LayoutItem::leftAnchor() const
{
    return { m_ref, LayoutAttribute::Left };
}
LayoutXAxisAnchor LayoutItem::rightAnchor() const
{
    return { m_ref, LayoutAttribute::Right };
}
LayoutXAxisAnchor LayoutItem::centerXAnchor() const
{
    return { m_ref, LayoutAttribute::CenterX };
}
LayoutYAxisAnchor LayoutItem::topAnchor() const
{
    return { m_ref, LayoutAttribute::Top };
}
LayoutYAxisAnchor LayoutItem::bottomAnchor() const
{
    return { m_ref, LayoutAttribute::Bottom };
}
LayoutYAxisAnchor LayoutItem::centerYAnchor() const
{
    return { m_ref, LayoutAttribute::CenterY };
}
LayoutDimension LayoutItem::widthAnchor() const
{
    return { m_ref, LayoutAttribute::Width };
}
LayoutDimension LayoutItem::heightAnchor() const
{
    return { m_ref, LayoutAttribute::Height };
}
LayoutAnchor LayoutItem::anchor(LayoutAttribute attribute) const
{
    return { m_ref, attribute };
}

void LayoutItem::appendTerms(std::vector<Term>& terms, LayoutAttribute attribute, LayoutDirection direction,
    bool mirrored, double coefficient) const
{
    // Leading and trailing are rewritten to left or right first, so the switch below only ever
    // handles physical edges.
    const bool rightToLeft = direction == LayoutDirection::RightToLeft;
    if (attribute == LayoutAttribute::Leading || attribute == LayoutAttribute::Trailing) {
        // Mirrored coordinates run from the right, so constants count inwards from the
        // leading edge whichever way the text goes.
        if (mirrored)
            coefficient = -coefficient;
        // Leading in right-to-left gives (true != true) = false, so Right; Trailing in
        // right-to-left gives (false != true) = true, so Left.
        const bool leftEdge = (attribute == LayoutAttribute::Leading) != rightToLeft;
        attribute = leftEdge ? LayoutAttribute::Left : LayoutAttribute::Right;
    }
    switch (attribute) {
    case LayoutAttribute::Left:
        terms.push_back(Term { m_minX, coefficient });
        break;
    case LayoutAttribute::Right:
        // Right is minX + width; with coefficient 2 this appends 2·minX and 2·width.
        terms.push_back(Term { m_minX, coefficient });
        terms.push_back(Term { m_width, coefficient });
        break;
    case LayoutAttribute::CenterX:
        terms.push_back(Term { m_minX, coefficient });
        // CenterX is minX + width/2; with coefficient 2 it appends 2·minX + 1·width.
        terms.push_back(Term { m_width, 0.5 * coefficient });
        break;
    case LayoutAttribute::Top:
        terms.push_back(Term { m_minY, coefficient });
        break;
    case LayoutAttribute::Bottom:
        terms.push_back(Term { m_minY, coefficient });
        terms.push_back(Term { m_height, coefficient });
        break;
    case LayoutAttribute::CenterY:
        terms.push_back(Term { m_minY, coefficient });
        terms.push_back(Term { m_height, 0.5 * coefficient });
        break;
    case LayoutAttribute::Width:
        terms.push_back(Term { m_width, coefficient });
        break;
    case LayoutAttribute::Height:
        terms.push_back(Term { m_height, coefficient });
        break;
    // Leading and Trailing were already rewritten above and cannot reach here; NotAnAttribute
    // appends nothing.
    case LayoutAttribute::Leading:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::NotAnAttribute:
        break;
    }
}

Expression LayoutItem::expression(LayoutAttribute attribute, LayoutDirection direction) const
{
    std::vector<Term> terms;
    // Not mirrored, coefficient 1 and constant 0: Bottom gives minY + height.
    appendTerms(terms, attribute, direction, false, 1.0);
    return Expression(std::move(terms), 0.0);
}

LayoutRect LayoutItem::layoutRect() const
{
    return LayoutRect { m_minX.value(), m_minY.value(), m_width.value(), m_height.value() };
}

LayoutRect LayoutItem::layoutFrameInParent() const
{
    LayoutRect rect = layoutRect();
    if (const LayoutItem* parent = layoutParent()) {
        // An item at x = 120 in a parent at x = 100 reports x = 20.
        rect.x -= parent->m_minX.value();
        rect.y -= parent->m_minY.value();
    }
    return rect;
}

void LayoutItem::invalidateIntrinsicContentSize()
{
    // An item outside any engine has nothing to invalidate.
    if (m_engine)
        m_engine->markIntrinsicDirty(*this);
}

LayoutPriority LayoutItem::contentHuggingPriority(LayoutAxis axis) const
{
    return m_hugging[axisIndex(axis)];
}

void LayoutItem::setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis)
{
    // Clamped before comparing, so setting 2000 when already at 1000 changes nothing.
    priority = clampedPriority(priority);
    if (m_hugging[axisIndex(axis)] == priority)
        return;
    m_hugging[axisIndex(axis)] = priority;
    intrinsicPrioritiesChanged();
}

LayoutPriority LayoutItem::compressionResistancePriority(LayoutAxis axis) const
{
    return m_compression[axisIndex(axis)];
}

void LayoutItem::setCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis)
{
    priority = clampedPriority(priority);
    if (m_compression[axisIndex(axis)] == priority)
        return;
    m_compression[axisIndex(axis)] = priority;
    intrinsicPrioritiesChanged();
}

void LayoutItem::intrinsicPrioritiesChanged()
{
    // The engine compares the priorities it installed with these at its next solve.
    if (m_engine)
        m_engine->markIntrinsicDirty(*this);
}

void LayoutItem::setLayoutDirection(LayoutDirection direction)
{
    if (m_layoutDirection == direction)
        return;
    m_layoutDirection = direction;
    invalidateLayoutDirection();
}

void LayoutItem::invalidateLayoutDirection()
{
    if (m_engine) {
        for (const LayoutConstraint& constraint : m_constraints) {
            const auto& data = constraint.m_data;
            // Skips constraints without leading or trailing, and those whose engine is not this
            // item's.
            if (!data->usesDirection() || data->engine != m_engine)
                continue;
            if (data->state != LayoutConstraint::Data::State::Installed
                && data->state != LayoutConstraint::Data::State::Dropped)
                continue; // queued ones resolve when they are added
            // Only constraints whose resolved direction actually changed are touched.
            if (LayoutEngine::resolveDirection(*data) == data->direction)
                continue;
            // Uninstalling and placing again queues it, so its edges resolve anew at the next
            // solve.
            data->engine->uninstall(*data);
            LayoutEngine::place(data);
        }
    }
    // Guides take their direction from this item, so they re-resolve too, even when this item has
    // no engine.
    for (const auto& guide : m_guides)
        guide->invalidateLayoutDirection();
}

void LayoutItem::setAutomaticFrame(const LayoutRect& frame)
{
    const LayoutItem* parent = layoutParent();
    const auto& parentRef = parent ? parent->m_ref : nullptr;
    // A pin that was deactivated elsewhere forces a rebuild rather than a constant edit on an
    // inactive constraint.
    const bool pinsActive = std::all_of(m_automaticConstraints.begin(), m_automaticConstraints.end(),
        [](const LayoutConstraint& constraint) { return constraint.isActive(); });
    // The fast path needs an existing frame, the same parent reference and all four pins active;
    // otherwise the pins are rebuilt against the current parent.
    if (m_automaticFrame && m_automaticParent == parentRef && pinsActive) {
        m_automaticFrame = frame;
        // Indices follow the order the pins were created in: left, top, width, height.
        m_automaticConstraints[0].setConstant(frame.x);
        m_automaticConstraints[1].setConstant(frame.y);
        m_automaticConstraints[2].setConstant(frame.width);
        m_automaticConstraints[3].setConstant(frame.height);
        return;
    }
    clearAutomaticFrame();
    m_automaticFrame = frame;
    m_automaticParent = parentRef;
    // The empty anchor has no item: width and height use multiplier 0, so they become plain
    // constants, and a root's left and top become absolute.
    const LayoutAnchor none;
    m_automaticConstraints = {
        LayoutConstraint::create(
            leftAnchor(), LayoutRelation::Equal, parent ? parent->leftAnchor() : none, 1.0, frame.x),
        LayoutConstraint::create(
            topAnchor(), LayoutRelation::Equal, parent ? parent->topAnchor() : none, 1.0, frame.y),
        LayoutConstraint::create(widthAnchor(), LayoutRelation::Equal, none, 0.0, frame.width),
        LayoutConstraint::create(heightAnchor(), LayoutRelation::Equal, none, 0.0, frame.height),
    };
    for (const LayoutConstraint& constraint : m_automaticConstraints) {
        // Marked before activation, so they already count as automatic when they join.
        constraint.m_data->kind = LayoutConstraint::Data::Kind::AutomaticFrame;
        constraint.setActive(true);
    }
}

void LayoutItem::clearAutomaticFrame()
{
    if (!m_automaticFrame)
        return;
    for (LayoutConstraint& constraint : m_automaticConstraints) {
        constraint.setActive(false);
        // Resetting each slot leaves no handle to a deactivated pin.
        constraint = {};
    }
    m_automaticFrame.reset();
    m_automaticParent.reset();
}

void LayoutItem::addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide)
{
    // Ignores null, a guide already owned here, and a guide added to itself.
    if (!guide || guide->m_owner == m_ref || guide.get() == this)
        return;
    // Taking the guide from its previous owner also takes it out of that owner's engine.
    if (LayoutItem* previous = guide->owningItem())
        previous->removeLayoutGuide(*guide);
    guide->m_owner = m_ref;
    m_guides.push_back(guide);
    if (m_engine)
        m_engine->addItem(*guide);
    // Its direction now comes from the new owner.
    guide->invalidateLayoutDirection();
}

void LayoutItem::removeLayoutGuide(const LayoutGuide& guide)
{
    auto it
        = std::find_if(m_guides.begin(), m_guides.end(), [&](const auto& g) { return g.get() == &guide; });
    if (it == m_guides.end())
        return;
    // A strong copy keeps the guide alive after the erase, which may drop the last owner, while it
    // still leaves its engine.
    const std::shared_ptr<LayoutGuide> keep = *it;
    m_guides.erase(it);
    // Uses the guide's own engine, which need not be this item's.
    if (LayoutEngine* engine = keep->m_engine)
        engine->removeItem(*keep);
    keep->m_owner.reset();
}

void LayoutItem::attachConstraint(const LayoutConstraint& constraint)
{
    // Appending keeps activeConstraints() in activation order.
    m_constraints.push_back(constraint);
}

void LayoutItem::detachConstraint(const LayoutConstraint::Data* data)
{
    // Usually the most recent: search from the back.
    for (auto it = m_constraints.rbegin(); it != m_constraints.rend(); ++it) {
        if (it->m_data.get() == data) {
            // std::next(it).base() is the forward iterator for the same element; only the first
            // match is removed, and nothing happens when there is none.
            m_constraints.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace velomi
