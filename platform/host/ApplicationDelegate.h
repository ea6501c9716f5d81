#pragma once

#include "platform/host/SceneConfiguration.h"

#include <QVariantMap>

namespace velomi {

class Application;

// The application's own hooks. The loop calls didFinishLaunching once, before any scene connects,
// then configurationForConnecting for each scene session.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The result is ignored: the loop goes on whatever it says.
    virtual bool didFinishLaunching(Application& application, const QVariantMap& launchOptions);
    virtual SceneConfiguration configurationForConnecting(
        Application& application, const SceneSession& session);
};

} // namespace velomi
