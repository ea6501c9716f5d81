#pragma once

#include "platform/controllers/GestureRecognizer.h"

namespace velomi {

struct TapGestureStyle {
    // A touch that wanders further than this is not a tap.
    double allowableMovement = 10;
};

// One tap: Ended (recognized) when the touch lifts near where it went down.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(const TapGestureStyle& style = {});

protected:
    explicit TapGestureRecognizer(const TapGestureStyle& style);
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    TapGestureStyle m_style;
    Point m_start;
};

} // namespace velomi
