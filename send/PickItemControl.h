#pragma once

#include "platform/ui/Control.h"

#include <memory>

namespace velomi {

// One saved message in the saved-message picker. Its tag is the message's index in the list the
// picker read; it shrinks a little while pressed unless reduce motion is on.
class PickItemControl : public Control {
public:
    static std::shared_ptr<PickItemControl> create();

    void setHighlighted(bool highlighted) override;

protected:
    PickItemControl() = default;
};

} // namespace velomi
