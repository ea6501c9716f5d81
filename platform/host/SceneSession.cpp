/*
 * Makes sessions through create, which calls the protected constructor itself since
 * std::make_shared cannot reach it; the configuration name starts empty.
 */
#include "platform/host/SceneSession.h"

namespace velomi {

std::shared_ptr<SceneSession> SceneSession::create(SceneRole role, QString persistentIdentifier)
{
    return std::shared_ptr<SceneSession>(new SceneSession(role, std::move(persistentIdentifier)));
}

SceneSession::SceneSession(SceneRole role, QString persistentIdentifier)
    : m_role(role)
    , m_persistentIdentifier(std::move(persistentIdentifier))
{
}

} // namespace velomi
