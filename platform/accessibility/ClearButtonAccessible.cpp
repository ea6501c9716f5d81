/*
 * Answers Qt's accessibility queries for a text field's self-drawn clear button. Each query locks
 * the weakly held field and falls back to empty, invalid or invisible once it is gone. Window and
 * screen position come from the field's own accessible interface, and pressing goes through the
 * field's user-clear path.
 */
#include "platform/accessibility/ClearButtonAccessible.h"

#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/foundation/Localizable.h"
#include "platform/ui/TextField.h"

namespace velomi {

// The raw address is kept beside the weak pointer so the bridge can match this object to its field
// even after the field has expired.
ClearButtonAccessible::ClearButtonAccessible(const std::shared_ptr<TextField>& field)
    : m_field(field)
    , m_address(field.get())
{
}

QWindow* ClearButtonAccessible::window() const
{
    auto* field = parent();
    return field ? field->window() : nullptr;
}

QAccessibleInterface* ClearButtonAccessible::parent() const
{
    return AccessibilityBridge::interfaceFor(m_field.lock());
}

QString ClearButtonAccessible::text(QAccessible::Text type) const
{
    //: Screen-reader name of the × button that empties a text field
    return type == QAccessible::Name ? Localizable::tr("Clear text") : QString();
}

QRect ClearButtonAccessible::rect() const
{
    const auto field = m_field.lock();
    auto* fieldInterface = parent();
    if (!field || !fieldInterface)
        return {};
    // The field's own rectangle is on the screen already; the button sits inside it.
    const QRect inField = field->clearButtonRect(field->bounds()).toQRectF().toAlignedRect();
    // clearButtonRect is given the field's bounds, so it yields a rectangle in the field's
    // coordinates; shifting it by the field interface's screen top-left puts it on the screen.
    return inField.translated(fieldInterface->rect().topLeft());
}

QAccessible::State ClearButtonAccessible::state() const
{
    QAccessible::State state;
    const auto field = m_field.lock();
    state.invalid = !field;
    // A gone field counts as invisible as well as invalid, so nothing tries to present it.
    state.invisible = !field || !field->isClearButtonVisible();
    return state;
}

void* ClearButtonAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList ClearButtonAccessible::actionNames() const
{
    return { pressAction() };
}

void ClearButtonAccessible::doAction(const QString& actionName)
{
    // Visibility is checked again here, so a press that arrives after the button has hidden does
    // not clear the field.
    if (const auto field = m_field.lock();
        field && actionName == pressAction() && field->isClearButtonVisible())
        field->clearByUser();
}

} // namespace velomi
