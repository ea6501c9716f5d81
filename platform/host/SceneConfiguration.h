#pragma once

#include "platform/host/SceneSession.h"

#include <QString>
#include <functional>
#include <memory>

namespace velomi {

class WindowSceneDelegate;

// What the application delegate answers when a scene is about to connect: a name, the role of the
// connecting session, and how to make the scene's delegate. Without a delegate factory the scene
// connects with no delegate and gets no window.
struct SceneConfiguration {
    QString name;
    SceneRole role = SceneRole::WindowApplication;
    std::function<std::shared_ptr<WindowSceneDelegate>()> makeDelegate;
};

} // namespace velomi
