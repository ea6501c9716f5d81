#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace velomi {

// Materials a blur-effect view can show: how strongly it blurs and how much colour it lays over.
enum class BlurEffectStyle {
    Light,
    SystemUltraThinMaterialLight,
    SystemThinMaterialLight,
    SystemMaterialLight
};

struct BlurMaterial {
    // Standard deviation of the blur, in points.
    double blurRadius = 0;
    // Laid over the blurred backdrop.
    Color tint;

    [[nodiscard]] static BlurMaterial forStyle(BlurEffectStyle style);
};

// A frosted material: blurs whatever is painted behind it in the same window and lays its tint
// over it. Content goes into contentView(), above the material (a white wash, labels). Only a
// raster target has a backdrop to read; elsewhere the tint is drawn alone.
class BlurEffectView : public View {
public:
    static std::shared_ptr<BlurEffectView> create(BlurEffectStyle style);

    [[nodiscard]] BlurEffectStyle effectStyle() const { return m_effectStyle; }
    void setEffectStyle(BlurEffectStyle style);
    [[nodiscard]] const std::shared_ptr<View>& contentView() const { return m_contentView; }

protected:
    explicit BlurEffectView(BlurEffectStyle style);

    void layoutSubviews() override;

private:
    void applyMaterial();

    BlurEffectStyle m_effectStyle;
    std::shared_ptr<View> m_contentView;
};

} // namespace velomi
