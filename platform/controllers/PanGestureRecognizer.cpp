/*
 * Turns one touch into a pan. touchBegan records the start point and the first sample. touchMoved
 * keeps the last eight samples in a sliding buffer and stays Possible until the move passes the
 * hysteresis and acceptsTranslation agrees; after that it reports Began, and then Changed on each
 * move. touchEnded reports Ended, or Failed if the pan never began. Translation is the current
 * root location minus the start, plus an offset that setTranslation adjusts. Velocity is worked
 * out from the samples that fall inside the velocity window.
 */
#include "platform/controllers/PanGestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cmath>

namespace velomi {

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(const PanGestureStyle& style)
{
    return std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer(style));
}

PanGestureRecognizer::PanGestureRecognizer(const PanGestureStyle& style)
    : m_style(style)
{
}

bool PanGestureRecognizer::acceptsStart(Point) const
{
    return true;
}

bool PanGestureRecognizer::acceptsTranslation(Point translation) const
{
    return !m_canBegin || m_canBegin(translation);
}

void PanGestureRecognizer::touchBegan(const Touch& touch)
{
    // acceptsStart always agrees here; if a subclass rejects the start point, the touch fails at
    // once.
    m_tracking = acceptsStart(touch.rootLocation);
    if (!m_tracking) {
        setState(GestureState::Failed);
        return;
    }
    m_start = touch.rootLocation;
    // Clearing the offset keeps an earlier setTranslation from carrying into a new touch.
    m_offset = {};
    m_sampleCount = 0;
    m_samples[m_sampleCount++] = { touch.rootLocation, touch.timestamp };
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    // A touch that was rejected at its start, or has already failed, adds no samples.
    if (!m_tracking || state() == GestureState::Failed)
        return;
    constexpr int capacity = int(sizeof(m_samples) / sizeof(m_samples[0]));
    // When the buffer is full, the oldest sample is shifted out, so the buffer always holds the
    // most recent moves.
    if (m_sampleCount == capacity) {
        for (int i = 1; i < capacity; ++i)
            m_samples[i - 1] = m_samples[i];
        --m_sampleCount;
    }
    m_samples[m_sampleCount++] = { touch.rootLocation, touch.timestamp };

    if (state() == GestureState::Possible) {
        const Point t = rootTranslation();
        // The pan stays Possible while the move is shorter than the hysteresis. For example, a
        // move of (6, 8) has length 10, which is not below the default of 10, so the pan may
        // begin.
        if (std::hypot(t.x, t.y) < m_style.hysteresis)
            return;
        if (!acceptsTranslation(t)) {
            setState(GestureState::Failed);
            return;
        }
        setState(GestureState::Began);
        return;
    }
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchEnded(const Touch& touch)
{
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        // The release point replaces the last move rather than being added after it.
        m_samples[m_sampleCount > 0 ? m_sampleCount - 1 : 0] = { touch.rootLocation, touch.timestamp };
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        // A touch that never passed the hysteresis fails, so a tap never ends as a pan.
        setState(GestureState::Failed);
    }
    m_tracking = false;
}

void PanGestureRecognizer::didReset()
{
    m_tracking = false;
    m_sampleCount = 0;
    m_offset = {};
}

Point PanGestureRecognizer::rootTranslation() const
{
    return rootLocation() - m_start + m_offset;
}

Point PanGestureRecognizer::translation(const View* in) const
{
    const Point t = rootTranslation();
    const View* target = in ? in : view().get();
    if (!target)
        return t;
    // A translation is a difference of points: map both ends.
    return target->convertFrom(t, nullptr) - target->convertFrom(Point {}, nullptr);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* in)
{
    const View* target = in ? in : view().get();
    Point rootT = translation;
    // The requested vector is mapped from `target` with convert(), the counterpart of the
    // convertFrom() that translation() uses.
    if (target)
        rootT = target->convert(translation, nullptr) - target->convert(Point {}, nullptr);
    // The offset is chosen so that rootTranslation() returns the requested value. For example,
    // after a drag of (30, 0), setting zero makes the offset (-30, 0); a later move to 40 then
    // reads as 10.
    m_offset = rootT - (rootLocation() - m_start);
}

Point PanGestureRecognizer::velocity(const View* in) const
{
    if (m_sampleCount < 2)
        return {};
    const Sample& last = m_samples[m_sampleCount - 1];
    int first = m_sampleCount - 2;
    // This walks back over the samples that lie within the window of the last one, and always uses
    // at least the one before it. For example, with times 0, 0.05, 0.12 and 0.15 and a window of
    // 0.1, it stops at 0.05, so dt is 0.10.
    while (first > 0 && last.time - m_samples[first - 1].time <= m_style.velocityWindow)
        --first;
    const double dt = last.time - m_samples[first].time;
    // Moves that carry no time give zero rather than dividing by about zero.
    if (dt <= 1e-6)
        return {};
    const Point v = (last.point - m_samples[first].point) * (1.0 / dt);
    const View* target = in ? in : view().get();
    if (!target)
        return v;
    // Velocity is a vector, so it is mapped as a difference of two points, the same way as
    // translation.
    return target->convertFrom(v, nullptr) - target->convertFrom(Point {}, nullptr);
}

} // namespace velomi
