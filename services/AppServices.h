#pragma once

namespace velomi {

// The app-services platform client: analytics and crash reports run by themselves once it is
// configured.
class AppServices {
public:
    virtual ~AppServices() = default;
    // Must come before the remote-configuration client is first used.
    virtual void configure() = 0;
};

} // namespace velomi
