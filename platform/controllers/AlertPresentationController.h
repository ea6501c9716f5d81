#pragma once

#include "platform/controllers/PresentationController.h"
#include "platform/graphics/Color.h"

#include <optional>

namespace velomi {

struct AlertPresentationStyle {
    Color dimmingColor = Color(0, 0, 0, 0.2);
    // The tint the window takes while an alert is up (a desaturated grey).
    Color dimmedTint = Color(0.55, 0.55, 0.58, 1);
    double duration = 0.25;
};

// An alert over a dimmed window: fades in, dims the window's tint, and gives the tint back when
// it goes. The presenter stays on screen and hears nothing.
class AlertPresentationController : public PresentationController {
public:
    static std::shared_ptr<AlertPresentationController> create(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenter,
        const AlertPresentationStyle& style = {});

protected:
    AlertPresentationController(const std::shared_ptr<ViewController>& presented,
        const std::shared_ptr<ViewController>& presenter, const AlertPresentationStyle& style);

    void presentationTransitionWillBegin() override;
    void applyPresentedState() override;
    void applyDismissedState() override;
    void layoutPresentedState() override;
    void dismissalTransitionDidEnd() override;

private:
    AlertPresentationStyle m_alertStyle;
    std::shared_ptr<View> m_dimmingView;
    std::weak_ptr<View> m_tintedRoot;
    std::optional<Color> m_savedTint;
};

} // namespace velomi
