/*
 * Implements the shared subscription handle: all copies hold one State, dispose runs the stored
 * action at most once, and disposed() hands a copy to a DisposeBag.
 */
#include "services/ReactiveDisposable.h"

#include "services/ReactiveDisposeBag.h"

namespace velomi {

Disposable::Disposable(std::function<void()> onDispose)
    : m_state(std::make_shared<State>(State { std::move(onDispose), false }))
{
}

Disposable Disposable::composite(Disposable first, Disposable second)
{
    return Disposable([first = std::move(first), second = std::move(second)] {
        first.dispose();
        second.dispose();
    });
}

void Disposable::dispose() const
{
    // A default-constructed handle has no state and counts as disposed; setting the flag before
    // running the action makes a re-entrant dispose return here.
    if (!m_state || m_state->disposed)
        return;
    m_state->disposed = true;
    // Moved out first: the action may drop the last owner of this very state.
    auto action = std::move(m_state->onDispose);
    m_state->onDispose = nullptr;
    if (action)
        action();
}

bool Disposable::isDisposed() const
{
    return !m_state || m_state->disposed;
}

void Disposable::disposed(DisposeBag& bag) const
{
    bag.insert(*this);
}

} // namespace velomi
