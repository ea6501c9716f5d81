/*
 * The constructor moves the title and handler into the action; the image starts empty and no
 * background colour is set.
 */
#include "platform/ui/SwipeAction.h"

namespace velomi {

SwipeAction::SwipeAction(SwipeActionStyle style, QString title, Handler handler)
    : m_style(style)
    , m_title(std::move(title))
    , m_handler(std::move(handler))
{
}

} // namespace velomi
