#pragma once

#include "services/ReactiveObservable.h"

#include <QString>
#include <memory>
#include <optional>

namespace velomi {

class TextInputSource;

// The text stream of a text control: its current text once on subscribe, then its text after
// every editing-changed and value-changed event. A write of the text by code gives nothing by
// itself; code that wants subscribers to see it fires the control's value-changed event.
// Holds the control weakly: once it is gone, subscribing gives nothing and no values arrive.
// Main thread only.
Observable<std::optional<QString>> textStream(const std::shared_ptr<TextInputSource>& control);

} // namespace velomi
