/*
 * Builds the cold text stream of a control: each subscribe locks the weak control, sends its
 * current text, then relays its text on every reported event until disposed.
 */
#include "services/ReactiveTextStream.h"

#include "services/TextInputSource.h"

namespace velomi {

Observable<std::optional<QString>> textStream(const std::shared_ptr<TextInputSource>& control)
{
    using Observer = Observable<std::optional<QString>>::Observer;
    return Observable<std::optional<QString>>(
        [weak = std::weak_ptr<TextInputSource>(control)](Observer observer) {
            auto source = weak.lock();
            if (!source)
                return Disposable();
            observer(source->currentText());
            return source->observeTextEvents([weak, observer = std::move(observer)] {
                // Re-locked per event, so the callback never keeps the control alive.
                if (auto source = weak.lock())
                    observer(source->currentText());
            });
        });
}

} // namespace velomi
