#pragma once

#include <QString>
#include <memory>

namespace velomi {

class Bundle;
class RemoteConfig;
class ViewController;
struct AppContext;

// Puts the kill switch, or else the start-up announcement, on screen when remote configuration
// holds one that is due; nothing under "--ui-testing", without a key window, or while a card is
// already up (so back-to-back checks never stack two cards). Main thread only.
void presentStartupAnnouncementIfNeeded(
    const std::shared_ptr<RemoteConfig>& client, const AppContext& context);

// The key window's root controller followed up its chain of presented controllers; nullptr when
// no connected scene has a key window or the window has no root.
std::shared_ptr<ViewController> topMostViewController();

// "CFBundleDisplayName" when it is a string (also an empty one), else "CFBundleName" when it is
// one, else "Velomi".
QString appDisplayName(const Bundle& bundle);

} // namespace velomi
