#pragma once

#include "services/RatingPrompt.h"

#include <QDateTime>
#include <QUrl>
#include <functional>
#include <memory>

namespace velomi {

class Preferences;
class StandInPresenter;
class UrlOpener;

// The rating-prompt component. Its counters live in the preferences store; the check shows a
// rating alert when every threshold is met: days since the first launch, launches, significant
// events and, after "Remind me later", days since that answer. After "Rate" or "No, thanks"
// it never asks again.
class StandInRatingPrompt final : public RatingPrompt,
                                  public std::enable_shared_from_this<StandInRatingPrompt> {
public:
    static constexpr char kFirstUseKey[] = "VelomiRatingFirstUseDate";
    static constexpr char kUseCountKey[] = "VelomiRatingUseCount";
    static constexpr char kSignificantEventCountKey[] = "VelomiRatingSignificantEventCount";
    static constexpr char kReminderDateKey[] = "VelomiRatingReminderRequestDate";
    static constexpr char kRatedKey[] = "VelomiRatingRated";
    static constexpr char kDeclinedKey[] = "VelomiRatingDeclined";

    static constexpr char kRateAction[] = "Rate Velomi";
    static constexpr char kRemindLaterAction[] = "Remind me later";
    static constexpr char kDeclineAction[] = "No, thanks";

    using Clock = std::function<QDateTime()>;

    // The alert goes to `presenter` (none: it never shows), the store page to `urlOpener`; the
    // counters are kept in `store`, which outlives this. clock: the current time; empty for the
    // system clock. Answers reach only an instance owned by a shared_ptr.
    StandInRatingPrompt(std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener,
        Preferences& store, Clock clock = {});

    void configure(const RatingPromptSettings& settings) override;
    void appLaunched() override;
    // With no host screen: the alert goes over the key window's top screen. Does nothing
    // while an alert of this component is already up.
    void showPromptIfNeeded() override;

    void userDidSignificantEvent();
    bool isPromptDue() const;

    // Opened by "Rate"; nothing is opened while it is empty.
    void setStorePageUrl(const QUrl& url) { m_storePage = url; }
    RatingPromptSettings settings() const { return m_settings; }

private:
    QDateTime now() const;
    void answer(int action, const QStringList& actions);

    std::shared_ptr<StandInPresenter> m_presenter;
    std::shared_ptr<UrlOpener> m_urlOpener;
    Preferences& m_store;
    Clock m_clock;
    RatingPromptSettings m_settings;
    QUrl m_storePage;
    bool m_isShowing = false;
};

} // namespace velomi
