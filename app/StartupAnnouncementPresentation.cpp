#include "app/StartupAnnouncementPresentation.h"

#include "app/AppDelegate.h"
#include "app/StartupAnnouncementRule.h"
#include "app/StartupAnnouncementViewController.h"
#include "platform/controllers/PresentationQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/Window.h"
#include "services/RemoteConfig.h"

namespace velomi {

namespace {

constexpr char kKillSwitchKey[] = "kill_switch_ios";
constexpr char kStartupAnnouncementKey[] = "startup_announcement_ios";
constexpr char kFallbackDisplayName[] = "Velomi";

std::optional<StartupAnnouncement> dueAnnouncement(
    const RemoteConfig& client, const char* key, const Preferences& preferences, const Bundle& bundle)
{
    auto announcement = loadAnnouncement(client, QString::fromLatin1(key));
    if (announcement && shouldPresent(*announcement, preferences, bundle))
        return announcement;
    return std::nullopt;
}

// The card asked for last, while it waits or is shown.
std::weak_ptr<StartupAnnouncementViewController>& currentCard()
{
    static std::weak_ptr<StartupAnnouncementViewController> card;
    return card;
}

std::optional<QString> infoString(const Bundle& bundle, const char* key)
{
    const QVariant value = bundle.infoValue(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

void presentStartupAnnouncementIfNeeded(
    const std::shared_ptr<RemoteConfig>& client, const AppContext& context)
{
    if (!client || LaunchArgument::isUITesting(context.platform.process))
        return;
    // The kill switch wins; one that is absent, undecodable or not due leaves the way open.
    const Preferences& preferences = *context.platform.preferences;
    const Bundle& bundle = context.platform.bundle;
    auto announcement = dueAnnouncement(*client, kKillSwitchKey, preferences, bundle);
    const bool killSwitch = announcement.has_value();
    if (!announcement)
        announcement = dueAnnouncement(*client, kStartupAnnouncementKey, preferences, bundle);
    if (!announcement)
        return;
    const auto top = topMostViewController();
    if (!top)
        return;
    // A card already up or waiting (either kind) stays the only one.
    if (std::dynamic_pointer_cast<StartupAnnouncementViewController>(top))
        return;
    if (const auto previous = currentCard().lock())
        if (previous->presentingViewController() || PresentationQueue::isWaiting(*previous))
            return;
    const bool blocking = announcement->blocking;
    auto card = StartupAnnouncementViewController::create(std::move(*announcement), context);
    card->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    card->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    card->setModalInPresentation(blocking);
    currentCard() = card;
    // Presented from the window's root, so another presentation on screen (the update notice,
    // say) is closed first; a kill switch goes ahead of whatever else waits.
    auto root = top;
    while (auto presenting = root->presentingViewController())
        root = std::move(presenting);
    PresentationQueue::present(root, card, Animated::Yes,
        killSwitch || blocking ? PresentationPriority::Urgent : PresentationPriority::Normal);
}

std::shared_ptr<ViewController> topMostViewController()
{
    std::shared_ptr<Window> keyWindow;
    for (const auto& scene : Application::shared().connectedScenes()) {
        for (const auto& window : scene->windows()) {
            if (window->isKeyWindow()) {
                keyWindow = window;
                break;
            }
        }
        if (keyWindow)
            break;
    }
    if (!keyWindow)
        return nullptr;
    auto controller = keyWindow->rootViewController();
    if (!controller)
        return nullptr;
    while (auto presented = controller->presentedViewController()) {
        // A controller reports what its root ancestor presents; stop rather than loop on itself.
        if (presented == controller)
            break;
        controller = std::move(presented);
    }
    return controller;
}

QString appDisplayName(const Bundle& bundle)
{
    if (auto name = infoString(bundle, Bundle::kDisplayNameKey))
        return *name;
    if (auto name = infoString(bundle, Bundle::kNameKey))
        return *name;
    return QString::fromLatin1(kFallbackDisplayName);
}

} // namespace velomi
