#pragma once

namespace velomi {

// An advertisement request. The app sends only default requests.
struct AdRequest { };

} // namespace velomi
