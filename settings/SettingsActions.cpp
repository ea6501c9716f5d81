/*
 * Implements the settings screen's actions: sharing with store links from remote config, the
 * business-channel switch, choosing or clearing the default calling code, the tracking prompt or
 * its settings page, the how-to push, and the support mail. Each action works through the services
 * and preferences in m_context, then calls refreshRows where the rows shown depend on the change.
 * Callbacks that may fire after the screen is gone check a weak pointer. The tracking request is
 * the exception: it holds the screen strongly until its refresh has run on the main queue.
 */
#include "kit/PreferenceKeys.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocaleInfo.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Switch.h"
#include "send/CallingCode.h"
#include "send/CountryList.h"
#include "send/CountryPickerSheetViewController.h"
#include "services/MailComposer.h"
#include "services/RemoteConfig.h"
#include "services/ShareSheet.h"
#include "services/TrackingAuthorization.h"
#include "services/TrackingSettingsPage.h"
#include "settings/HowToController.h"
#include "settings/SettingsRowView.h"
#include "settings/SettingsViewController.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace velomi {

namespace {

QString remoteString(const RemoteConfig* remoteConfig, const char* key)
{
    // With no remote config, every key reads as an empty string, so the share text can still be
    // built.
    return remoteConfig ? remoteConfig->stringValue(QString::fromLatin1(key)) : QString();
}

// A store link goes out in the share text, where whoever receives it may open it: a link that is
// not a web link is left out.
QString shareLink(const RemoteConfig* remoteConfig, const char* key)
{
    const QString link = remoteString(remoteConfig, key);
    // An empty or whitespace-only value passes through unchanged. Any other value is trimmed and
    // parsed in strict mode, and it is kept only when UrlOpener::isSafeExternalLink accepts the
    // result. The value returned is the original, untrimmed string.
    if (link.trimmed().isEmpty() || UrlOpener::isSafeExternalLink(QUrl(link.trimmed(), QUrl::StrictMode)))
        return link;
    return {};
}

QString defaultCountryCodeKey()
{
    // One source for the key, so the picker, the region reset and the display all read and write
    // the same entry.
    return QString::fromLatin1(PreferenceKeys::defaultCountryCode);
}

} // namespace

// --- Share and the business channel

void SettingsViewController::didTapShare()
{
    // Each store link is checked on its own, so rejecting one does not drop the other.
    const QString playLink = shareLink(m_context.remoteConfig.get(), "share_play_store_url");
    const QString appStoreLink = shareLink(m_context.remoteConfig.get(), "share_app_store_url");
    ShareSheet::create(makeShareText(playLink, appStoreLink), m_context.composers, m_context.presenter,
        m_context.platform.urlOpener)
        ->present(shared_from_this());
}

QString SettingsViewController::makeShareText(const QString& playStoreLink, const QString& appStoreLink) const
{
    return shareText(playStoreLink, appStoreLink);
}

void SettingsViewController::businessSwitchChanged()
{
    // The send screen reads it when it next comes on screen.
    m_context.platform.preferences->setBool(
        QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), businessSwitch->isOn());
}

// --- Default calling code

void SettingsViewController::didTapCountryCode()
{
    // Falls back to the root view when the row does not exist yet. presentCountryCodeOptions
    // ignores the anchor anyway.
    presentCountryCodeOptions(countryCodeRow ? std::static_pointer_cast<View>(countryCodeRow) : view());
}

void SettingsViewController::presentCountryCodeOptions(const std::shared_ptr<View>&)
{
    // The action sheet rises from the bottom of the window here; there is no popover to anchor.
    auto sheet = AlertController::create(Localizable::tr("Default country code"),
        Localizable::tr("Choose the country code used when the app starts."),
        AlertControllerStyle::ActionSheet);
    const auto weak = weakSelf();
    // Captured by value so that the Use Current Region action can still clear the key after the
    // screen has been released.
    const std::shared_ptr<Preferences> preferences = m_context.platform.preferences;
    sheet->addAction(AlertAction::create(
        Localizable::tr("Choose Country Code"), AlertActionStyle::Default, [weak](AlertAction&) {
            if (const auto self = weak.lock())
                self->chooseDefaultCountryCode();
        }));
    sheet->addAction(AlertAction::create(
        Localizable::tr("Use Current Region"), AlertActionStyle::Default, [weak, preferences](AlertAction&) {
            if (const auto self = weak.lock()) {
                // useCurrentRegion clears the same key and also refreshes the rows, so the return
                // keeps the key from being removed a second time.
                self->useCurrentRegion();
                return;
            }
            // The choice is the user's even when the screen has gone meanwhile.
            preferences->remove(defaultCountryCodeKey());
        }));
    sheet->addAction(AlertAction::create(Localizable::tr("Cancel"), AlertActionStyle::Cancel));
    present(sheet, Animated::Yes);
}

void SettingsViewController::chooseDefaultCountryCode()
{
    auto picker = CountryPickerSheetViewController::create();
    picker->setDelegate(m_countryPickerDelegate);
    // The picker starts on the code in effect now, whether stored or derived from the region. Its
    // answer comes back in countryPickerDidSelect through m_countryPickerDelegate.
    picker->setSelectedCallingCode(currentCallingCode());
    present(picker, Animated::Yes);
}

void SettingsViewController::useCurrentRegion()
{
    // Removing the key rather than storing a code leaves no manual choice, so currentCallingCode
    // and countryCodeDisplay then work from the region alone.
    m_context.platform.preferences->remove(defaultCountryCodeKey());
    refreshRows();
}

void SettingsViewController::countryPickerDidSelect(CountryPickerSheetViewController&, const Country& country)
{
    // Stored also when it is empty: an empty choice is still a manual one.
    m_context.platform.preferences->setString(defaultCountryCodeKey(), callingCodeText(country.callingCode));
    refreshRows();
}

CountryCodeDisplay SettingsViewController::countryCodeDisplay() const
{
    const QString region = m_context.platform.locale.regionCode();
    // An empty region code skips the lookup of the localized name and passes an empty name
    // instead.
    return countryCodeDisplayFor(m_context.platform.preferences->string(defaultCountryCodeKey()), region,
        region.isEmpty() ? QString() : localizedRegionName(region));
}

QString SettingsViewController::callingCode(const QString& region) const
{
    return callingCodeForRegion(region);
}

QString SettingsViewController::currentCallingCode() const
{
    // Reads the stored code and the region on every call, so it reflects a choice made since the
    // last refresh.
    return velomi::currentCallingCode(
        *m_context.platform.preferences, m_context.platform.locale.regionCode());
}

// --- Personalized ads

void SettingsViewController::didTapTracking()
{
    // Only an undetermined status shows the system prompt. Any other status opens the settings
    // page instead.
    if (m_context.tracking->status() == TrackingAuthorizationStatus::NotDetermined) {
        // The answer may come on any thread; the screen is held until the pill is refreshed.
        m_context.tracking->requestAuthorization(m_context.presenter,
            [self = std::static_pointer_cast<SettingsViewController>(shared_from_this())](
                TrackingAuthorizationStatus) { MainQueue::main().async([self] { self->refreshRows(); }); });
        return;
    }
    // The desktop has no settings page of the app; the stand-in's own page changes the answer.
    TrackingSettingsPage::present(shared_from_this(), m_context.tracking, m_context.presenter,
        [weak = weakSelf()](TrackingAuthorizationStatus) {
            if (const auto self = weak.lock())
                self->refreshRows();
        });
}

QString SettingsViewController::trackingStatusText() const
{
    return velomi::trackingStatusText(m_context.tracking->status());
}

// --- How-to and support

void SettingsViewController::didTapHowTo()
{
    if (const auto navigation = navigationController())
        navigation->pushViewController(HowToViewController::create(), Animated::Yes);
}

void SettingsViewController::didTapContact()
{
    if (!m_context.composers->canSendMail()) {
        showMailUnavailableAlert();
        return;
    }
    auto composer = makeSupportMail();
    // The composer is kept in m_mailComposer so that it outlives this call while its sheet is up.
    // It is dropped at once when present reports failure.
    m_mailComposer = composer;
    if (!composer->present(shared_from_this()))
        m_mailComposer.reset();
}

std::shared_ptr<MailComposer> SettingsViewController::makeSupportMail()
{
    auto composer = MailComposer::create(m_context.presenter, m_context.platform.urlOpener);
    composer->setDelegate(m_mailComposerDelegate);
    composer->setToRecipients({ QString::fromLatin1(kSupportAddress) });
    composer->setSubject(QStringLiteral("Support - Velomi - iOS"));
    composer->setMessageBody(supportMailBody(QSysInfo::machineHostName(), QSysInfo::productVersion(),
                                 mailVersionText(m_context.platform.bundle)),
        false);
    return composer;
}

void SettingsViewController::showMailUnavailableAlert()
{
    auto alert = AlertController::create(Localizable::tr("Couldn’t send email"),
        Localizable::tr("Your device can’t send email. Check your email settings and try again."),
        AlertControllerStyle::Alert);
    alert->addAction(AlertAction::create(Localizable::tr("OK"), AlertActionStyle::Default));
    present(alert, Animated::Yes);
}

void SettingsViewController::mailComposerDidFinish(
    MailComposer& composer, MailComposeResult, const std::optional<ServiceError>&)
{
    // The stand-in has taken its sheet down already, whatever the result.
    if (&composer == m_mailComposer.get())
        m_mailComposer.reset();
}

} // namespace velomi
