#pragma once

#include "platform/ui/View.h"

namespace velomi {

class PresentationController;

// The view a presentation puts over the window; lays its presentation out with itself.
class PresentationContainerView : public View {
public:
    static std::shared_ptr<PresentationContainerView> create(
        const std::shared_ptr<PresentationController>& presentation);

protected:
    explicit PresentationContainerView(const std::shared_ptr<PresentationController>& presentation);
    void layoutSubviews() override;

private:
    std::weak_ptr<PresentationController> m_presentation;
};

} // namespace velomi
