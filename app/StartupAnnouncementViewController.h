#pragma once

#include "app/StartupAnnouncement.h"
#include "platform/controllers/ViewController.h"
#include "services/AppContext.h"

#include <memory>

namespace velomi {

class GradientButton;
class Label;
class PressableButton;
class ScrollView;
class View;

// The card that puts a start-up announcement or the kill switch in front of the app: badge, app
// name, title, message, an optional button that opens the announcement's link and, unless the
// announcement is blocking, a dismiss button. Both buttons remember the announcement's id as the
// last one acted on; only the dismiss button takes the card away.
class StartupAnnouncementViewController : public ViewController {
public:
    static std::shared_ptr<StartupAnnouncementViewController> create(
        StartupAnnouncement announcement, const AppContext& context);

    [[nodiscard]] const StartupAnnouncement& announcement() const { return m_announcement; }

    // Present once the view has loaded; the buttons are nullptr when the card has none.
    [[nodiscard]] const std::shared_ptr<View>& cardView() const { return m_card; }
    // Holds the texts; they scroll there when the card does not fit the window.
    [[nodiscard]] const std::shared_ptr<ScrollView>& textScrollView() const { return m_textScrollView; }
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<Label> messageLabel;
    std::shared_ptr<GradientButton> primaryButton;
    std::shared_ptr<PressableButton> secondaryButton;

    // Opens the link (when it is a valid URL) and, for a non-blocking announcement, stores its id;
    // the card stays.
    void primaryTapped();
    // Stores the id (when there is one) and dismisses the card.
    void secondaryTapped();

protected:
    StartupAnnouncementViewController(StartupAnnouncement announcement, const AppContext& context);

    void viewDidLoad() override;
    // Escape answers "Not now" on an announcement; a blocking card keeps it from anything behind.
    bool performKeyCommand(const QKeyEvent& event) override;

private:
    void buildCard();
    void storeSeenID() const;

    StartupAnnouncement m_announcement;
    AppContext m_context;
    std::shared_ptr<View> m_card;
    std::shared_ptr<ScrollView> m_textScrollView;
};

} // namespace velomi
