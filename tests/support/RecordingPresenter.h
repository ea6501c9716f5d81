#pragma once

#include "services/StandInPresenter.h"

#include <vector>

namespace velomi::test {

// Records the stand-in sheets instead of drawing them; a test answers for the user by calling
// the recorded handler.
class RecordingPresenter : public StandInPresenter {
public:
    struct Shown {
        StandInSheet sheet;
        ActionHandler onAction;
    };

    bool present(const StandInSheet& sheet, const PresentingScreen&, ActionHandler onAction) override
    {
        shown.push_back({ sheet, std::move(onAction) });
        return true;
    }

    std::vector<Shown> shown;
};

} // namespace velomi::test
