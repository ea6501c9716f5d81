/*
 * Plays impact haptics by recording them into HapticRecorder. prepare logs an ImpactPrepared entry
 * with intensity 0, and impactOccurred logs an Impact entry tagged with the style's name, at full
 * intensity unless one is given.
 */
#include "platform/ui/ImpactFeedbackGenerator.h"

#include "platform/ui/HapticRecorder.h"

#include <algorithm>

namespace velomi {

namespace {
// These names are the style strings HapticRecorder::count filters on; the final return covers
// values outside the enum.
QString styleName(ImpactFeedbackGenerator::Style style)
{
    switch (style) {
    case ImpactFeedbackGenerator::Style::Light:
        return QStringLiteral("light");
    case ImpactFeedbackGenerator::Style::Medium:
        return QStringLiteral("medium");
    case ImpactFeedbackGenerator::Style::Heavy:
        return QStringLiteral("heavy");
    case ImpactFeedbackGenerator::Style::Soft:
        return QStringLiteral("soft");
    case ImpactFeedbackGenerator::Style::Rigid:
        return QStringLiteral("rigid");
    }
    return {};
}
} // namespace

ImpactFeedbackGenerator::ImpactFeedbackGenerator(Style style)
    : m_style(style)
{
}

void ImpactFeedbackGenerator::prepare()
{
    HapticRecorder::record({ HapticRecorder::Kind::ImpactPrepared, styleName(m_style), 0.0 });
}

void ImpactFeedbackGenerator::impactOccurred()
{
    impactOccurred(1.0);
}

void ImpactFeedbackGenerator::impactOccurred(double intensity)
{
    // For example, 1.4 is recorded as 1.0 and -0.2 as 0.0.
    HapticRecorder::record(
        { HapticRecorder::Kind::Impact, styleName(m_style), std::clamp(intensity, 0.0, 1.0) });
}

} // namespace velomi
