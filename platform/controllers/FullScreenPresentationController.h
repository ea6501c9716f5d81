#pragma once

#include "platform/controllers/PresentationController.h"

namespace velomi {

// Full-screen and over-full-screen presentations: the presented view covers the window, arriving
// from below (cover vertical) or fading in (cross-dissolve). Only a full-screen presentation takes
// the presenter's view off screen and sends the presenter disappear and appear callbacks; over
// full screen the presenter stays visible underneath and hears nothing.
class FullScreenPresentationController : public PresentationController {
public:
    static std::shared_ptr<FullScreenPresentationController> create(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter);

    bool removesPresentersView() const override { return m_removesPresenter; }

protected:
    FullScreenPresentationController(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter);

    void presentationTransitionWillBegin() override;
    void applyPresentedState() override;
    void applyDismissedState() override;
    void layoutPresentedState() override;

private:
    ModalTransitionStyle m_transition = ModalTransitionStyle::CoverVertical;
    bool m_removesPresenter = true;
};

} // namespace velomi
