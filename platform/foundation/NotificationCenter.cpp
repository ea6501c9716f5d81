/*
 * Keeps a list of shared registrations (name, observer, removed flag) in a State that the center
 * owns through a shared pointer. addObserver appends a registration and returns a token that holds
 * only weak pointers to the State and to that registration. post calls the observers from a
 * snapshot of the matching registrations, and a token's removal both flags its registration and
 * erases it from the list.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <vector>

namespace velomi {

namespace {

struct Registration {
    QString name;
    NotificationCenter::Observer observer;
    bool removed = false;
};

} // namespace

struct NotificationCenter::State {
    std::vector<std::shared_ptr<Registration>> registrations;
};

struct NotificationCenter::ObserverToken::Private {
    std::weak_ptr<NotificationCenter::State> center;
    std::weak_ptr<Registration> registration;
};

NotificationCenter::ObserverToken::ObserverToken(std::shared_ptr<Private> d)
    : d(std::move(d))
{
}

void NotificationCenter::ObserverToken::remove()
{
    // Fails once remove() has run, since the weak pointer is reset below, so the destructor's
    // later call does nothing.
    auto registration = d->registration.lock();
    if (!registration)
        return;
    // Set before erasing, so a post already walking its snapshot, which still holds this
    // registration, skips it.
    registration->removed = true;
    // The center may be gone before the token; the erase is then skipped.
    if (auto center = d->center.lock())
        std::erase(center->registrations, registration);
    d->registration.reset();
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

std::unique_ptr<NotificationCenter::ObserverToken> NotificationCenter::addObserver(
    const QString& name, Observer observer)
{
    auto registration = std::make_shared<Registration>(Registration { name, std::move(observer), false });
    m_state->registrations.push_back(registration);
    auto d = std::make_shared<ObserverToken::Private>(ObserverToken::Private { m_state, registration });
    return std::unique_ptr<ObserverToken>(new ObserverToken(std::move(d)));
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(Notification { name, object, userInfo });
}

void NotificationCenter::post(const Notification& notification)
{
    // A snapshot keeps the registrations alive and the iteration valid while observers change
    // the list.
    std::vector<std::shared_ptr<Registration>> receivers;
    // Matches the exact name, so an observer added twice for one name is called twice per post.
    for (const auto& registration : m_state->registrations)
        if (registration->name == notification.name)
            receivers.push_back(registration);
    for (const auto& registration : receivers) {
        if (registration->removed)
            continue;
        const auto observer = registration->observer;
        if (observer)
            observer(notification);
    }
}

} // namespace velomi
