#pragma once

#include <QString>
#include <functional>

namespace velomi {

class ViewController;

// How the library puts a text into the send screen without knowing the send screen's type. The
// send screen's owner installs a function that, given the root controller of the first tab,
// applies the text with the send screen's message hand-off and returns true, or returns false
// when that controller is not the send screen. Until one is installed nothing is handed off.
namespace SendScreenHandOff {

using Apply = std::function<bool(ViewController& tabRoot, const QString& text)>;

// Replaces the installed function; an empty one uninstalls it.
void install(Apply apply);
[[nodiscard]] bool isInstalled();
// False when nothing is installed or the installed function refuses `tabRoot`.
bool apply(ViewController& tabRoot, const QString& text);

} // namespace SendScreenHandOff

} // namespace velomi
