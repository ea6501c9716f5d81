#pragma once

#include <QPainter>

namespace velomi {

// Saves the painter's state on construction and restores it on destruction, so opacity,
// transform, clip and composition changes never leak out of a scope.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter)
        : m_painter(painter)
    {
        m_painter.save();
    }
    ~PainterStateGuard() { m_painter.restore(); }

    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& m_painter;
};

} // namespace velomi
