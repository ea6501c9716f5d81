#pragma once

namespace velomi {

// Registers the app's compiled-in resources (":/..."); call once before the first lookup.
// Needed because the resources sit in a static library whose initialiser could be dropped.
void initResources();

} // namespace velomi
