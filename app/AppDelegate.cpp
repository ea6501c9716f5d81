/*
 * Runs the process's launch sequence: registers a preference default, applies the UI-testing reset
 * and screenshot seeding when their launch arguments are present, configures the app services, and
 * gives the context's remote-configuration client its defaults. Outside UI testing it also starts
 * a remote fetch and the ad SDK; the rating prompt is configured and told of the launch whenever
 * one was supplied. A successful fetch is handed to the main queue, where activation runs, and
 * only a successful activation passes the client to the installed announcement check. Each
 * callback in that chain holds the delegate weakly, so a released delegate ends the chain without
 * effect.
 */
#include "app/AppDelegate.h"

#include "kit/PreferenceKeys.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SystemLog.h"
#include "services/AppServices.h"
#include "services/MobileAds.h"
#include "services/RatingPrompt.h"

#include <QJsonObject>
#include <atomic>

namespace velomi {

namespace {

// The resource name handed to setDefaults on every launch that has a client.
constexpr char kRemoteConfigDefaultsResource[] = "remote_config_defaults";

// Preference keys and launch arguments are Latin-1 C strings; each use goes through this
// conversion.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

RatingPromptSettings ratingPromptSettings()
{
    RatingPromptSettings settings;
    settings.daysUntilPrompt = 3;
    settings.usesUntilPrompt = 3;
    settings.significantUsesUntilPrompt = 3;
    settings.daysBeforeReminding = 3;
    settings.showsRemindLaterButton = true;
    return settings;
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::create(LaunchComponents components, AppContext context)
{
    return std::shared_ptr<AppDelegate>(new AppDelegate(std::move(components), std::move(context)));
}

AppDelegate::AppDelegate(LaunchComponents components, AppContext context)
    : m_components(std::move(components))
    , m_context(std::move(context))
{
}

// The reset runs before the seeding, so when both arguments are given the seeded messages and
// country code survive the removal.
bool AppDelegate::didFinishLaunching()
{
    Preferences& preferences = *m_context.platform.preferences;
    preferences.registerDefaults({ { key(PreferenceKeys::addWhatsappBusiness), false } });

    // Both test-only steps need this flag; the reset or seed argument alone changes nothing.
    const bool uiTesting = hasLaunchArgument(key(LaunchArgument::uiTesting));
    if (uiTesting && hasLaunchArgument(key(LaunchArgument::uiTestingReset)))
        resetForUITesting(preferences);
    if (uiTesting && hasLaunchArgument(key(LaunchArgument::seedScreenshotData)))
        seedScreenshotData(preferences);

    if (m_components.appServices)
        m_components.appServices->configure();
    // Copied from the context only here, so remoteConfig() stays null until this sequence has run.
    m_remoteConfig = m_context.remoteConfig;
    if (m_remoteConfig)
        m_remoteConfig->setDefaults(key(kRemoteConfigDefaultsResource));

    // Under UI testing no fetch is made and no ads start, so tests see only the defaults set just
    // above.
    if (!uiTesting) {
        // A client without an endpoint only logs, and no fetch is tried; with no client at all
        // nothing in this branch happens.
        if (m_remoteConfig && !m_remoteConfig->hasEndpoint())
            systemLog(QStringLiteral(
                "Remote config: no endpoint is set (VELOMI_REMOTE_CONFIG_URL), the built-in values apply"));
        else if (m_remoteConfig)
            m_remoteConfig->fetch([weak = weak_from_this()](RemoteConfigFetchStatus status,
                                      std::optional<RemoteConfigError> error) {
                // The fetch completion captures only a weak reference; the static handler decides
                // whether the delegate still exists.
                handleRemoteConfigFetch(weak, status, error);
            });
        if (m_components.mobileAds) {
            m_components.mobileAds->setTestDeviceIdentifiers({ key(MobileAds::kSimulatorIdentifier) });
            // A plain static function is passed, so the ad SDK's completion holds no reference to
            // the delegate.
            m_components.mobileAds->start(&AppDelegate::logAdapterStatuses);
        }
    }

    // Unlike ads and the fetch, this also runs under UI testing.
    if (m_components.ratingPrompt) {
        m_components.ratingPrompt->configure(ratingPromptSettings());
        m_components.ratingPrompt->appLaunched();
    }
    return true;
}

bool AppDelegate::hasLaunchArgument(const QString& text) const
{
    return m_context.platform.process.hasArgument(text);
}

void AppDelegate::resetForUITesting(Preferences& preferences)
{
    for (const char* name : { PreferenceKeys::savedMessages, PreferenceKeys::defaultCountryCode,
             PreferenceKeys::addWhatsappBusiness, PreferenceKeys::numberOfAppOpen,
             PreferenceKeys::installedAppVersion, PreferenceKeys::lastSeenCustomTemplatesPopupVersion })
        preferences.remove(key(name));
}

const QStringList& AppDelegate::screenshotSampleMessages()
{
    static const QStringList messages = {
        QStringLiteral(
            "Hi! Thank you so much for taking the time to meet with me today - it was a real "
            "pleasure learning more about your goals. As promised, I'll send over the proposal and "
            "pricing details by the end of the week. Please don't hesitate to reach out if any "
            "questions come up in the meantime!"),
        QStringLiteral("Hello! Something urgent has come up on my end and I need to reschedule our meeting. "
                       "I'm so sorry for the short notice. Would tomorrow afternoon or Thursday morning work "
                       "better for you? I'll send an updated calendar invite as soon as I hear back. Thanks "
                       "for your flexibility!"),
        QStringLiteral("Hi, thanks for reaching out! I'm currently out of the office with limited access to "
                       "email and will be back on Monday. I'll get back to you as soon as I return. For "
                       "anything urgent, please contact our support team. I appreciate your patience!"),
    };
    return messages;
}

void AppDelegate::seedScreenshotData(Preferences& preferences)
{
    preferences.setStringArray(key(PreferenceKeys::savedMessages), screenshotSampleMessages());
    preferences.setString(key(PreferenceKeys::defaultCountryCode), QStringLiteral("+1"));
}

void AppDelegate::logAdapterStatuses(const AdsInitializationStatus& status)
{
    const auto& statuses = status.adapterStatusesByClassName;
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        systemLog(QStringLiteral("Adapter Name: %@, Description: %@, Latency: %f"),
            { it.key(), it.value().description, it.value().latency });
}

// The locked pointer keeps the delegate alive for this call, and on success the main-queue block
// holds it strongly, so activation still starts if the last other owner lets go meanwhile. A
// failed fetch is only logged: there is no retry, and the announcement check is not run from
// fetched values this launch.
void AppDelegate::handleRemoteConfigFetch(const std::weak_ptr<AppDelegate>& delegate,
    RemoteConfigFetchStatus status, const std::optional<RemoteConfigError>& error)
{
    auto self = delegate.lock();
    if (!self)
        return;
    if (status == RemoteConfigFetchStatus::Success) {
        systemLog(QStringLiteral("Remote config fetched"));
        MainQueue::main().async([self] { self->activateRemoteConfigAndPresent(); });
        return;
    }
    systemLog(QStringLiteral("Remote config not fetched"));
    // A failure that carries no error object logs a fixed fallback text.
    systemLog(QStringLiteral("Error: %@"),
        { error ? error->localizedDescription : QStringLiteral("No error available.") });
}

void AppDelegate::activateRemoteConfigAndPresent()
{
    // The local copy keeps the client alive across activation even if m_remoteConfig is replaced.
    const auto client = m_remoteConfig;
    if (!client)
        return;
    // The completion may run on any thread and, from a faulty client, more than once: only the
    // first call counts, and the rest of the work goes back to the main queue.
    auto resumed = std::make_shared<std::atomic<bool>>(false);
    // Held weakly: a client that keeps its completion (as a test's fake does) would otherwise
    // keep this delegate, and through it the client, alive for ever.
    client->activate([weak = weak_from_this(), resumed](bool, std::optional<RemoteConfigError> error) {
        // exchange returns the previous value: the first completion sees false and continues,
        // every later one sees true and returns.
        if (resumed->exchange(true))
            return;
        MainQueue::main().async([weak, error] {
            const auto self = weak.lock();
            if (!self)
                return;
            // Only the error decides the outcome; the boolean first argument of the completion is
            // ignored.
            if (error) {
                systemLog(
                    QStringLiteral("Remote config activation error: %@"), { error->localizedDescription });
                return;
            }
            // The check is copied so replacing it from inside the call cannot destroy the function
            // that is running; it receives m_remoteConfig as read at this moment.
            const auto check = self->m_announcementCheck;
            if (check)
                check(self->m_remoteConfig);
        });
    });
}

} // namespace velomi
