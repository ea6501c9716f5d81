#include "services/ReactiveDisposeBag.h"

namespace velomi {

DisposeBag::~DisposeBag()
{
    disposeAll();
}

void DisposeBag::insert(Disposable disposable)
{
    // Drop handles that already ended, so a long-lived bag does not grow without bound.
    std::erase_if(m_disposables, [](const Disposable& d) { return d.isDisposed(); });
    m_disposables.push_back(std::move(disposable));
}

void DisposeBag::disposeAll()
{
    auto disposables = std::move(m_disposables);
    m_disposables.clear();
    for (const auto& disposable : disposables)
        disposable.dispose();
}

} // namespace velomi
