/*
 * Turns a control's action callbacks into observable events: each controlEventDidFire() emits a
 * tick that every subscribed handler receives, while the text is pulled on demand from the reader.
 */
#include "services/TextInputRelay.h"

namespace velomi {

TextInputRelay::TextInputRelay(TextReader reader)
    : m_reader(std::move(reader))
{
}

std::optional<QString> TextInputRelay::currentText() const
{
    if (!m_reader)
        return std::nullopt;
    auto read = m_reader;
    return read();
}

Disposable TextInputRelay::observeTextEvents(std::function<void()> handler)
{
    return m_events.asObservable().subscribe([handler = std::move(handler)](const Tick&) {
        auto call = handler;
        call();
    });
}

void TextInputRelay::controlEventDidFire()
{
    m_events.onNext(Tick {});
}

} // namespace velomi
