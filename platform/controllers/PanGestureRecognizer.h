#pragma once

#include "platform/controllers/GestureRecognizer.h"

#include <functional>

namespace velomi {

struct PanGestureStyle {
    // Movement before a drag counts as a pan, so a tap with a shaky hand stays a tap.
    double hysteresis = 10;
    // Velocity is measured over the moves of this last stretch of time.
    double velocityWindow = 0.1;
};

// A drag: begins once the touch has moved `hysteresis` points (and `canBegin` agrees), then reports
// Changed on every move and Ended on release. Translation counts from where the touch began.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create(const PanGestureStyle& style = {});

    // In the coordinates of `in` (the attached view when nullptr).
    [[nodiscard]] Point translation(const View* in = nullptr) const;
    void setTranslation(Point translation, const View* in = nullptr);
    // Points per second; zero when the moves carried no time.
    [[nodiscard]] Point velocity(const View* in = nullptr) const;

    // Given the translation so far (root coordinates), whether the pan may begin now. Unset: always.
    void setCanBegin(std::function<bool(Point translation)> canBegin) { m_canBegin = std::move(canBegin); }

protected:
    explicit PanGestureRecognizer(const PanGestureStyle& style);

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void didReset() override;
    // Whether a touch that begins at `rootPoint` can become this pan at all.
    virtual bool acceptsStart(Point rootPoint) const;
    // Whether the pan may begin with this translation (root coordinates); asks `canBegin` by default.
    virtual bool acceptsTranslation(Point translation) const;

    [[nodiscard]] Point startRootLocation() const { return m_start; }

private:
    struct Sample {
        Point point;
        double time = 0;
    };

    Point rootTranslation() const;

    PanGestureStyle m_style;
    std::function<bool(Point)> m_canBegin;
    Point m_start;
    Point m_offset;
    Sample m_samples[8];
    int m_sampleCount = 0;
    bool m_tracking = false;
};

} // namespace velomi
