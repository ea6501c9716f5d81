#pragma once

#include "services/StandInPresenter.h"

#include <memory>

namespace velomi {

class ViewController;

// Shows the stand-ins' sheets with the toolkit: prompts as alerts (the rating alert's last
// button and the share sheet's cancel answer Escape), the share sheet as an action sheet, the
// interstitial over the full screen, and the rest as small page sheets that only their buttons
// close (Escape works a last Cancel, Done or Close button). The chosen index is reported once the
// presentation has gone.
class ToolkitStandInPresenter final : public StandInPresenter {
public:
    static std::shared_ptr<ToolkitStandInPresenter> create();

    bool present(const StandInSheet& sheet, const PresentingScreen& over, ActionHandler onAction) override;

    // The controller `over` names among the controllers of the connected windows (any of its
    // children or presented controllers); with `over` empty, the top-most controller of the key
    // window. nullptr when there is none.
    [[nodiscard]] static std::shared_ptr<ViewController> resolve(const PresentingScreen& over);

private:
    ToolkitStandInPresenter() = default;
};

} // namespace velomi
