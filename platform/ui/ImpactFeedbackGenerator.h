#pragma once

namespace velomi {

// A one-shot impact haptic; records into HapticRecorder.
class ImpactFeedbackGenerator {
public:
    enum class Style { Light, Medium, Heavy, Soft, Rigid };

    explicit ImpactFeedbackGenerator(Style style = Style::Medium);

    Style style() const { return m_style; }
    void prepare();
    void impactOccurred();
    // Intensity is clamped to 0...1.
    void impactOccurred(double intensity);

private:
    Style m_style = Style::Medium;
};

} // namespace velomi
