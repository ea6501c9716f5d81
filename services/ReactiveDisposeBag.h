#pragma once

#include "services/ReactiveDisposable.h"

#include <vector>

namespace velomi {

// Ends every subscription put into it when it is destroyed, so a screen that owns a bag
// stops receiving values when the screen goes away.
class DisposeBag {
public:
    DisposeBag() = default;
    ~DisposeBag();
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;

    void insert(Disposable disposable);
    // Ends everything inserted so far; the bag can be used again afterwards.
    void disposeAll();
    std::size_t size() const { return m_disposables.size(); }

private:
    std::vector<Disposable> m_disposables;
};

} // namespace velomi
