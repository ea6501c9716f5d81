/*
 * Runs the screen's app-start work once, at its first appearance. It reads whether the app was
 * opened before, lets UpdateNoticeRule decide on the "My Messages" notice, stores the installed
 * version, then records the open. Both notice buttons store the version as answered, and one also
 * switches to the library tab. The rating prompt is asked through the context.
 */
#include "kit/LaunchArguments.h"
#include "kit/PreferenceKeys.h"
#include "kit/StoredCounters.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/PresentationQueue.h"
#include "platform/controllers/TabBarController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "send/UpdateNoticeRule.h"
#include "send/ViewController.h"
#include "services/RatingPrompt.h"

#include <QCoreApplication>

namespace velomi::send {

namespace {

// The message library's tab.
constexpr int kLibraryTabIndex = 1;

// Preference key names are Latin-1 C strings, converted on each use.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

void ViewController::handleAppStart()
{
    // Under UI testing nothing is read or written, and didHandleAppStart stays false.
    if (LaunchArgument::isUITesting(m_context.platform.process))
        return;
    if (didHandleAppStart)
        return;
    // Set first, so later appearances skip all of this even while the notice is still queued.
    didHandleAppStart = true;
    Preferences& preferences = *m_context.platform.preferences;
    // Read before anything below writes it: only its presence tells an earlier launch.
    const bool hadOpenedBefore = preferences.contains(key(PreferenceKeys::numberOfAppOpen));
    evaluateMyMessagesPopup(hadOpenedBefore);
    recordAppOpen(preferences);
}

void ViewController::evaluateMyMessagesPopup(bool hadOpenedBefore)
{
    const QVariant version
        = m_context.platform.bundle.infoValue(QString::fromLatin1(Bundle::kShortVersionKey));
    // Without a string short version, nothing shows and installedAppVersion is left unchanged.
    if (!version.isValid() || version.typeId() != QMetaType::QString)
        return;
    const QString current = version.toString();
    Preferences& preferences = *m_context.platform.preferences;
    const auto installed = preferences.string(key(PreferenceKeys::installedAppVersion));
    const auto lastSeen = preferences.string(key(PreferenceKeys::lastSeenCustomTemplatesPopupVersion));
    // Example: installed "2.0", lastSeen absent, current "2.1" is numerically greater, so it
    // shows. installed then becomes "2.1", so the next launch of 2.1 is not due.
    if (UpdateNoticeRule::shouldShow(hadOpenedBefore, installed, lastSeen, current))
        showMyMessagesPopup(current);
    // Also when the notice could not show: it is offered once per version at most.
    preferences.setString(key(PreferenceKeys::installedAppVersion), current);
}

void ViewController::showMyMessagesPopup(const QString& version)
{
    auto alert = AlertController::create(Localizable::tr("New: My Messages"),
        Localizable::tr("You can now save your own messages and use them instantly."),
        AlertControllerStyle::Alert);
    // Captures the version and the preferences pointer, not the screen, so the answer is stored
    // even if the screen is gone at the tap.
    const auto rememberAnswer = [version, preferences = m_context.platform.preferences] {
        preferences->setString(key(PreferenceKeys::lastSeenCustomTemplatesPopupVersion), version);
    };
    alert->addAction(AlertAction::create(Localizable::tr("Try now"), AlertActionStyle::Default,
        [rememberAnswer, weak = weakSelf<ViewController>()](AlertAction&) {
            rememberAnswer();
            const auto self = weak.lock();
            if (!self)
                return;
            // The tab switches only while the screen lives and sits in a tab bar controller.
            if (const auto tabs = self->tabBarController())
                tabs->setSelectedIndex(kLibraryTabIndex);
        }));
    alert->addAction(AlertAction::create(Localizable::tr("Got it"), AlertActionStyle::Cancel,
        [rememberAnswer](AlertAction&) { rememberAnswer(); }));
    // Shown after whatever is on screen now is closed.
    PresentationQueue::present(shared_from_this(), alert, Animated::Yes);
}

void ViewController::checkRatingPrompt()
{
    // The context holds the prompt weakly; once it is gone, nothing is asked.
    if (const auto prompt = m_context.ratingPrompt.lock())
        prompt->showPromptIfNeeded();
}

} // namespace velomi::send
