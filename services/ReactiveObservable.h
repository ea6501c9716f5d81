#pragma once

#include "services/ReactiveDisposable.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace velomi {

namespace detail {
// Streams are not thread-safe: values, subscriptions and disposals all belong to the GUI thread.
inline void expectMainThread()
{
    Q_ASSERT(
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}
} // namespace detail

// A cold stream of values: every subscribe runs the producer anew. Main thread only.
template <typename T> class Observable {
public:
    using Observer = std::function<void(const T&)>;
    using Producer = std::function<Disposable(Observer)>;

    explicit Observable(Producer producer)
        : m_producer(std::move(producer))
    {
    }

    // A stream that gives one value on subscribe.
    static Observable just(T value)
    {
        return Observable([value = std::move(value)](Observer observer) {
            observer(value);
            return Disposable();
        });
    }

    // Values may arrive during this call (a stream that starts with its current value).
    // A disposed subscription never calls onNext again.
    Disposable subscribe(Observer onNext) const
    {
        detail::expectMainThread();
        // The gate lets dispose() silence values a producer would still send.
        auto gate = std::make_shared<bool>(true);
        auto gated = [gate, onNext = std::move(onNext)](const T& value) {
            if (!*gate)
                return;
            auto call = onNext;
            call(value);
        };
        auto inner = m_producer ? m_producer(std::move(gated)) : Disposable();
        return Disposable([gate, inner] {
            *gate = false;
            inner.dispose();
        });
    }

    template <typename F>
    auto map(F transform) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>>
    {
        using R = std::decay_t<std::invoke_result_t<F, const T&>>;
        return Observable<R>(
            [source = *this, transform = std::move(transform)](typename Observable<R>::Observer observer) {
                return source.subscribe([transform, observer = std::move(observer)](
                                            const T& value) { observer(transform(value)); });
            });
    }

private:
    Producer m_producer;
};

// Gives a value once both streams have given one, then on every value of either, computed from
// the latest value of each.
template <typename A, typename B, typename F>
auto combineLatest(const Observable<A>& first, const Observable<B>& second, F combine)
    -> Observable<std::decay_t<std::invoke_result_t<F, const A&, const B&>>>
{
    using R = std::decay_t<std::invoke_result_t<F, const A&, const B&>>;
    return Observable<R>(
        [first, second, combine = std::move(combine)](typename Observable<R>::Observer observer) {
            struct Latest {
                std::optional<A> a;
                std::optional<B> b;
            };
            auto latest = std::make_shared<Latest>();
            auto deliver = [latest, combine, observer] {
                if (latest->a && latest->b)
                    observer(combine(*latest->a, *latest->b));
            };
            auto firstSubscription = first.subscribe([latest, deliver](const A& value) {
                latest->a = value;
                deliver();
            });
            auto secondSubscription = second.subscribe([latest, deliver](const B& value) {
                latest->b = value;
                deliver();
            });
            return Disposable::composite(firstSubscription, secondSubscription);
        });
}

} // namespace velomi
