#pragma once

#include "platform/controllers/ViewController.h"
#include "send/Country.h"
#include "services/AppContext.h"
#include "services/MailComposerDelegate.h"
#include "settings/SettingsTexts.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class CountryPickerSheetViewController;
class CountryPickerSheetViewControllerDelegate;
class Label;
class MailComposer;
class SettingsRowView;
class StackView;
class Switch;
class View;

// The settings screen, root of the third tab: a scrolling column of cards (share, the business
// channel switch and the default calling code, personalized ads, how-to and feedback, about and
// version). Built once when the view loads; every appearance refreshes the calling-code row and
// the tracking pill, nothing else. The country picker and the mail composer report back through
// adapter members.
class SettingsViewController : public ViewController {
public:
    static std::shared_ptr<SettingsViewController> create(const AppContext& context);
    ~SettingsViewController() override;

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override
    {
        return StatusBarStyle::DarkContent;
    }

    // --- Screen
    void buildContent();
    void addSection(
        const std::optional<QString>& title, const std::vector<std::shared_ptr<SettingsRowView>>& rows);
    // Rewrites the calling-code row's subtitle and value and the tracking row's pill.
    void refreshRows();
    [[nodiscard]] std::shared_ptr<View> wrapWithLeadingInset(
        const std::shared_ptr<View>& view, double inset) const;
    [[nodiscard]] std::shared_ptr<View> makeAboutCard();
    [[nodiscard]] QString versionText() const;

    // --- Row actions
    void didTapShare();
    void businessSwitchChanged();
    void didTapCountryCode();
    void didTapTracking();
    void didTapHowTo();
    void didTapContact();

    // --- Default calling code
    void presentCountryCodeOptions(const std::shared_ptr<View>& anchor);
    void chooseDefaultCountryCode();
    // Removes the stored choice, so the current region decides again.
    void useCurrentRegion();
    [[nodiscard]] CountryCodeDisplay countryCodeDisplay() const;
    [[nodiscard]] QString callingCode(const QString& region) const;
    // The code the send screen would apply now.
    [[nodiscard]] QString currentCallingCode() const;
    // The picker's choice is stored as the default.
    void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country);

    // --- Other actions
    [[nodiscard]] QString makeShareText(const QString& playStoreLink, const QString& appStoreLink) const;
    [[nodiscard]] QString trackingStatusText() const;
    [[nodiscard]] std::shared_ptr<MailComposer> makeSupportMail();
    void showMailUnavailableAlert();
    void mailComposerDidFinish(
        MailComposer& composer, MailComposeResult result, const std::optional<ServiceError>& error);

    // --- For the tab shell and tests
    [[nodiscard]] const std::shared_ptr<StackView>& contentStackView() const { return contentStack; }
    [[nodiscard]] const std::shared_ptr<Switch>& whatsappBusinessSwitch() const { return businessSwitch; }
    [[nodiscard]] const std::shared_ptr<SettingsRowView>& defaultCountryCodeRow() const
    {
        return countryCodeRow;
    }
    [[nodiscard]] const std::shared_ptr<SettingsRowView>& personalizedAdsRow() const { return trackingRow; }

    // The support mailbox.
    static constexpr char kSupportAddress[] = "support@velomi.app";

protected:
    explicit SettingsViewController(const AppContext& context);

    void viewDidLoad() override;
    void viewWillAppear(Animated animated) override;

private:
    [[nodiscard]] std::weak_ptr<SettingsViewController> weakSelf();
    [[nodiscard]] std::shared_ptr<SettingsRowView> makeRow(int index);
    void wireRow(SettingsRowView& row, void (SettingsViewController::*action)());

    AppContext m_context;
    std::shared_ptr<StackView> contentStack;
    std::shared_ptr<Switch> businessSwitch;
    std::shared_ptr<SettingsRowView> countryCodeRow;
    std::shared_ptr<SettingsRowView> trackingRow;
    // Held while on screen: the stand-in reports back to a weakly held delegate.
    std::shared_ptr<MailComposer> m_mailComposer;
    // Adapters handed to the picker and the composer, which hold their delegates weakly.
    std::shared_ptr<CountryPickerSheetViewControllerDelegate> m_countryPickerDelegate;
    std::shared_ptr<MailComposerDelegate> m_mailComposerDelegate;
};

} // namespace velomi
