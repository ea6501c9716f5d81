#pragma once

#include <functional>

namespace velomi {

// Runs work on a pooled worker thread, never on the GUI thread: the components whose
// completions "may arrive on any thread" deliver through this, so callers that wrongly assume
// the main thread are caught in tests instead of in the field.
void runOffMainThread(std::function<void()> work);

// Blocks until every piece of work handed to runOffMainThread so far has finished; for tests.
void waitForOffMainThreadWork();

} // namespace velomi
