#pragma once

#include <functional>

class QThreadPool;

namespace velomi {

// Runs work on a pooled worker thread, never on the GUI thread: the components whose
// completions "may arrive on any thread" deliver through this, so callers that wrongly assume
// the main thread are caught in tests instead of in the field.
void runOffMainThread(std::function<void()> work);

// The pool runOffMainThread hands work to, of its own so that waiting for it waits for no
// unrelated Qt work.
QThreadPool& offMainThreadPool();

} // namespace velomi
