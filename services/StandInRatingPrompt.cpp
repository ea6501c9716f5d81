/*
 * Decides on and shows the rating alert from counters kept in the preferences store. appLaunched
 * and userDidSignificantEvent each count one use and stamp the first-use date. isPromptDue checks
 * the thresholds against the clock, and showPromptIfNeeded presents the alert and records the
 * answer. Dates are stored as seconds since the epoch in doubles. The answer reaches the prompt
 * through a weak reference, so an answer that arrives after the prompt is gone records nothing.
 */
#include "services/StandInRatingPrompt.h"

#include "platform/foundation/Preferences.h"
#include "platform/foundation/UrlOpener.h"
#include "services/StandInPresenter.h"

#include <QJsonObject>

namespace velomi {

namespace {

constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Stored as seconds since the epoch, so the file stays plain JSON numbers.
std::optional<QDateTime> storedDate(const Preferences& store, const char* name)
{
    const auto value = store.object(key(name));
    if (!value.isDouble())
        return std::nullopt;
    // Milliseconds are truncated toward zero: a stored 1.5 becomes 1500 ms after the epoch.
    return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble() * 1000.0), Qt::UTC);
}

double storedForm(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

void storeDate(Preferences& store, const char* name, const QDateTime& date)
{
    store.setDouble(key(name), storedForm(date));
}

// Counts one more of `counterName`, and stamps the first use when none is stored, in one write.
void countUse(Preferences& preferences, const char* counterName, const QDateTime& now)
{
    // The counter and the first-use stamp go into a single setValues call, so they are stored
    // together.
    QJsonObject changes { { key(counterName), preferences.integer(key(counterName)) + 1 } };
    // Only the first counted use of either kind sets the date; later calls keep it.
    if (!storedDate(preferences, StandInRatingPrompt::kFirstUseKey))
        changes.insert(key(StandInRatingPrompt::kFirstUseKey), storedForm(now));
    preferences.setValues(changes);
}

double daysBetween(const QDateTime& from, const QDateTime& to)
{
    // Gives fractional days: 36 hours gives 1.5, and a date in the future gives a negative number.
    return double(from.msecsTo(to)) / 1000.0 / kSecondsPerDay;
}

} // namespace

StandInRatingPrompt::StandInRatingPrompt(std::shared_ptr<StandInPresenter> presenter,
    std::shared_ptr<UrlOpener> urlOpener, Preferences& store, Clock clock)
    : m_presenter(std::move(presenter))
    , m_urlOpener(std::move(urlOpener))
    , m_store(store)
    , m_clock(std::move(clock))
{
}

QDateTime StandInRatingPrompt::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void StandInRatingPrompt::configure(const RatingPromptSettings& settings)
{
    m_settings = settings;
}

void StandInRatingPrompt::appLaunched()
{
    countUse(m_store, kUseCountKey, now());
}

void StandInRatingPrompt::userDidSignificantEvent()
{
    countUse(m_store, kSignificantEventCountKey, now());
}

bool StandInRatingPrompt::isPromptDue() const
{
    const auto& preferences = m_store;
    // Once the user has chosen Rate or declined, prompting ends for good.
    if (preferences.boolean(key(kRatedKey)) || preferences.boolean(key(kDeclinedKey)))
        return false;
    const auto firstUse = storedDate(m_store, kFirstUseKey);
    // No first-use date means no use has been counted yet, so nothing is due.
    if (!firstUse || daysBetween(*firstUse, now()) < m_settings.daysUntilPrompt)
        return false;
    if (preferences.integer(key(kUseCountKey)) < m_settings.usesUntilPrompt)
        return false;
    if (preferences.integer(key(kSignificantEventCountKey)) < m_settings.significantUsesUntilPrompt)
        return false;
    // Every earlier threshold must still hold; after Remind me later, the days since that answer
    // then decide the result.
    if (const auto reminder = storedDate(m_store, kReminderDateKey))
        return daysBetween(*reminder, now()) >= m_settings.daysBeforeReminding;
    return true;
}

void StandInRatingPrompt::showPromptIfNeeded()
{
    if (m_isShowing || !isPromptDue())
        return;
    const auto presenter = m_presenter;
    if (!presenter)
        return;
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::RatingAlert;
    sheet.title = QStringLiteral("Rate Velomi");
    sheet.message = QStringLiteral("If you enjoy using Velomi, would you mind taking a moment to rate it? It "
                                   "won’t take more than a minute. Thanks for your support!");
    sheet.actions.append(key(kRateAction));
    if (m_settings.showsRemindLaterButton)
        sheet.actions.append(key(kRemindLaterAction));
    sheet.actions.append(key(kDeclineAction));
    // Set first: a presenter may answer for the user before present() returns.
    m_isShowing = true;
    const bool shown
        = presenter->present(sheet, nullptr, [weak = weak_from_this(), actions = sheet.actions](int action) {
              auto self = weak.lock();
              if (!self)
                  return;
              // Cleared before the answer is recorded, so the component counts as not showing once
              // the sheet is gone.
              self->m_isShowing = false;
              self->answer(action, actions);
          });
    // A refused presentation never calls the handler, so the flag is cleared here; otherwise no
    // later check could show the alert.
    if (!shown)
        m_isShowing = false;
}

void StandInRatingPrompt::answer(int action, const QStringList& actions)
{
    // The choice is matched by title. An index out of range gives the empty text, which falls to
    // the decline branch.
    const QString chosen = actions.value(action);
    auto& preferences = m_store;
    if (chosen == key(kRateAction)) {
        preferences.setBool(key(kRatedKey), true);
        // The store page opens only when a valid URL was set and an opener exists; the rating is
        // recorded either way.
        if (m_storePage.isValid() && m_urlOpener)
            m_urlOpener->open(m_storePage);
    } else if (chosen == key(kRemindLaterAction)) {
        // Stamps the current time; the next due check then waits daysBeforeReminding from this
        // moment.
        storeDate(m_store, kReminderDateKey, now());
    } else {
        preferences.setBool(key(kDeclinedKey), true);
    }
}

} // namespace velomi
