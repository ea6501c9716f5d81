#pragma once

namespace velomi {

// Blocks until every piece of work handed to runOffMainThread so far has finished.
void waitForOffMainThreadWork();

} // namespace velomi
