/*
 * Calls the presentation's containerDidLayout after each of its own layouts, holding the
 * presentation weakly because the presentation owns this view.
 */
#include "platform/controllers/PresentationContainerView.h"

#include "platform/controllers/PresentationController.h"

namespace velomi {

std::shared_ptr<PresentationContainerView> PresentationContainerView::create(
    const std::shared_ptr<PresentationController>& presentation)
{
    return std::shared_ptr<PresentationContainerView>(new PresentationContainerView(presentation));
}

PresentationContainerView::PresentationContainerView(
    const std::shared_ptr<PresentationController>& presentation)
    : m_presentation(presentation)
{
}

void PresentationContainerView::layoutSubviews()
{
    View::layoutSubviews();
    // The base layout runs first, then the presentation places its views for the new bounds; once
    // the presentation is gone, nothing more happens.
    if (auto presentation = m_presentation.lock())
        presentation->containerDidLayout();
}

} // namespace velomi
