#include "platform/foundation/WorkItem.h"

namespace velomi {

std::shared_ptr<WorkItem> WorkItem::create(std::function<void()> block)
{
    return std::shared_ptr<WorkItem>(new WorkItem(std::move(block)));
}

WorkItem::WorkItem(std::function<void()> block)
    : m_block(std::move(block))
{
}

void WorkItem::perform()
{
    if (m_cancelled)
        return;
    // A copy, so a block that drops the last reference to this item survives its own run.
    const auto block = m_block;
    if (block)
        block();
}

} // namespace velomi
