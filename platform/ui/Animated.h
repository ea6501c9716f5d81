#pragma once

namespace velomi {

// Whether a change moves on screen or happens at once.
enum class Animated : bool { No = false, Yes = true };

} // namespace velomi
