#pragma once

#include <memory>
#include <vector>

namespace velomi {

class View;

// The focus stops under `root` (root included) in reading order: siblings top to bottom, then
// leading to trailing, each stop followed by the stops inside it. Hidden, transparent, empty
// and non-interactive subtrees are left out; a view narrows what is visited inside it through
// focusChainSubviews().
[[nodiscard]] std::vector<std::shared_ptr<View>> focusChain(const std::shared_ptr<View>& root);

// Where focus goes when `screen` arrives (a tab chosen, a screen pushed or popped back to): its
// first heading or focus stop in reading order, so a screen reader says where the person is.
// A heading is focusable for this only. nullptr when the screen has neither.
[[nodiscard]] std::shared_ptr<View> arrivalStop(const std::shared_ptr<View>& screen);
// Whether `view` is a stop of focusChain(root) now, found without building the chain: it and
// every view up to `root` are shown and visited. False when `view` is not inside `root`.
[[nodiscard]] bool isFocusStop(const View& view, const View& root);
// Whether `view` and every view up to `root` are shown, so that the chain visits inside `view`.
[[nodiscard]] bool isVisitedUnder(const View& view, const View& root);

// The stop after (`forward`) or before `current` in `chain`, wrapping at the ends; the first (or
// last) stop when `current` is not in the chain. nullptr for an empty chain.
[[nodiscard]] std::shared_ptr<View> nextFocusStop(
    const std::vector<std::shared_ptr<View>>& chain, const View* current, bool forward);

} // namespace velomi
