/*
 * Holds an alert button's title, style, enabled flag and handler; it is built only through create,
 * so shared_from_this works in perform.
 */
#include "platform/controllers/AlertAction.h"

namespace velomi {

std::shared_ptr<AlertAction> AlertAction::create(
    const QString& title, AlertActionStyle style, Handler handler)
{
    return std::shared_ptr<AlertAction>(new AlertAction(title, style, std::move(handler)));
}

AlertAction::AlertAction(const QString& title, AlertActionStyle style, Handler handler)
    : m_title(title)
    , m_style(style)
    , m_handler(std::move(handler))
{
}

void AlertAction::perform()
{
    if (!m_handler)
        return;
    // The reference keeps this action alive for the call even if the handler drops every other
    // reference to it.
    auto self = shared_from_this();
    const auto handler = m_handler;
    handler(*this);
}

} // namespace velomi
