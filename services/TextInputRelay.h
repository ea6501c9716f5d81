#pragma once

#include "services/ReactiveSubject.h"
#include "services/TextInputSource.h"

#include <memory>

namespace velomi {

// A TextInputSource for a control that only offers actions: the control's editing-changed and
// value-changed actions call controlEventDidFire(), and the relay reads the text through the
// given reader. Main thread only.
class TextInputRelay final : public TextInputSource {
public:
    using TextReader = std::function<std::optional<QString>()>;

    explicit TextInputRelay(TextReader reader);

    std::optional<QString> currentText() const override;
    Disposable observeTextEvents(std::function<void()> handler) override;

    void controlEventDidFire();

private:
    struct Tick { };

    TextReader m_reader;
    Subject<Tick> m_events;
};

} // namespace velomi
