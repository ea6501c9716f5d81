#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace velomi {

struct Notification {
    QString name;
    // Identity of the sender; nullptr when posted with no object.
    const void* object = nullptr;
    QVariantMap userInfo;
};

// Delivers named notifications synchronously to the observers of that name. Observers added
// while a notification is being delivered first hear the next one; observers removed during
// delivery are not called after their removal.
class NotificationCenter {
public:
    // Removes its observer when destroyed (or when remove() is called).
    class ObserverToken {
    public:
        ~ObserverToken() { remove(); }
        ObserverToken(const ObserverToken&) = delete;
        ObserverToken& operator=(const ObserverToken&) = delete;
        void remove();

    private:
        friend class NotificationCenter;
        struct Private;
        explicit ObserverToken(std::shared_ptr<Private> d);
        std::shared_ptr<Private> d;
    };
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes every notification of this name, from any sender.
    [[nodiscard]] std::unique_ptr<ObserverToken> addObserver(const QString& name, Observer observer);
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace velomi
