/*
 * Creates layout guides through a shared_ptr and gives each guide its owning item's layout
 * direction and a debug name under that item's, when it has an owner.
 */
#include "platform/layout/LayoutGuide.h"

namespace velomi {

std::shared_ptr<LayoutGuide> LayoutGuide::create(const QString& identifier)
{
    return std::shared_ptr<LayoutGuide>(new LayoutGuide(identifier));
}

LayoutGuide::LayoutGuide(const QString& identifier)
    : m_identifier(identifier)
{
}

LayoutDirection LayoutGuide::layoutDirection() const
{
    const LayoutItem* owner = owningItem();
    // An unowned guide falls back to the direction stored in the base class.
    return owner ? owner->layoutDirection() : LayoutItem::layoutDirection();
}

QString LayoutGuide::layoutDebugName() const
{
    // An unnamed guide with id 7 owned by "item#3" reads "item#3.guide#7".
    const QString name
        = m_identifier.isEmpty() ? QStringLiteral("guide#%1").arg(layoutItemId()) : m_identifier;
    const LayoutItem* owner = owningItem();
    return owner ? owner->layoutDebugName() + QLatin1Char('.') + name : name;
}

} // namespace velomi
