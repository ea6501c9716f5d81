/*
 * Builds a scene around its session and lists its windows by locking each weak reference, skipping
 * dead ones, which stay stored in m_windows.
 */
#include "platform/host/Scene.h"

#include "platform/host/SceneSession.h"
#include "platform/host/Window.h"

namespace velomi {

Scene::Scene(std::shared_ptr<SceneSession> session)
    : m_session(std::move(session))
{
}

std::vector<std::shared_ptr<Window>> Scene::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& weak : m_windows)
        if (auto window = weak.lock())
            out.push_back(window);
    return out;
}

} // namespace velomi
