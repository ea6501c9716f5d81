#pragma once

namespace velomi {

class LayoutItem;

namespace detail {

// What anchors and constraints hold instead of the item itself: it outlives the item
// and reads null once the item is gone, however the item is owned (a view keeps its
// layout item as a member, a guide lives in a shared_ptr).
struct LayoutItemRef {
    LayoutItem* item = nullptr;
};

} // namespace detail
} // namespace velomi
