#pragma once

#include <memory>

namespace velomi {

class AppApplicationDelegate;
struct AppContext;

// What the process sets up once its Qt application exists and before the launch sequence runs:
// the compiled-in resources and translations, the shared remote-configuration client, the
// stand-ins' presenter, the library's hand-off into the send screen; then the application
// delegate with the real outside components.
class AppStartup {
public:
    static std::shared_ptr<AppApplicationDelegate> makeApplicationDelegate(const AppContext& context);
};

} // namespace velomi
