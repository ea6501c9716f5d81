#pragma once

#include <functional>
#include <memory>

namespace velomi {

class DisposeBag;

// Handle of one subscription. Copies share the subscription: disposing any copy ends it, and
// disposing again does nothing. Dropping the handle does not end the subscription; put it in a
// DisposeBag for that.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose);

    // A handle that disposes every handle given, in order.
    static Disposable composite(Disposable first, Disposable second);

    void dispose() const;
    bool isDisposed() const;
    void disposed(DisposeBag& bag) const;

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace velomi
