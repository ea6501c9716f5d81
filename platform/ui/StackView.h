#pragma once

#include "platform/ui/DirectionalEdgeInsets.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace velomi {

enum class StackDistribution { Fill, FillEqually };
// Leading and Trailing mean top and bottom for a horizontal stack.
enum class StackAlignment { Fill, Leading, Center, Trailing };

// Lines up its arranged subviews along an axis with constraints it generates: spacing between
// neighbours (or a custom spacing after one), sizes along the axis by the distribution, and
// placement across it by the alignment. Hidden arranged views take no room.
class StackView : public View {
public:
    static std::shared_ptr<StackView> create(const std::vector<std::shared_ptr<View>>& arrangedSubviews = {});

    [[nodiscard]] const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return m_arranged; }
    // Also adds the view as a subview; it is laid out by constraints from now on.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    // Stops arranging the view; it stays a subview (remove it from the superview to drop it).
    void removeArrangedSubview(const View* view);

    [[nodiscard]] LayoutAxis axis() const { return m_axis; }
    void setAxis(LayoutAxis axis);
    [[nodiscard]] double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    [[nodiscard]] StackDistribution distribution() const { return m_distribution; }
    void setDistribution(StackDistribution distribution);
    [[nodiscard]] StackAlignment alignment() const { return m_alignment; }
    void setAlignment(StackAlignment alignment);
    // Replaces the spacing after `view` (an arranged subview); nothing uses the stack's spacing.
    void setCustomSpacing(double spacing, const View* after);
    [[nodiscard]] std::optional<double> customSpacing(const View* after) const;
    // Insets the arrangement from the stack's edges when relative arrangement is on.
    [[nodiscard]] const DirectionalEdgeInsets& layoutMargins() const { return m_margins; }
    void setLayoutMargins(const DirectionalEdgeInsets& margins);
    [[nodiscard]] bool isLayoutMarginsRelativeArrangement() const { return m_marginsRelative; }
    void setLayoutMarginsRelativeArrangement(bool relative);

protected:
    StackView();

    void updateConstraints() override;
    void willRemoveSubview(const std::shared_ptr<View>& subview) override;
    void subviewHiddenDidChange(View& subview) override;

private:
    struct CustomSpacing {
        std::weak_ptr<View> view;
        double spacing = 0;
    };

    void rebuild();

    std::vector<std::shared_ptr<View>> m_arranged;
    std::vector<CustomSpacing> m_customSpacings;
    std::vector<LayoutConstraint> m_generated;
    LayoutAxis m_axis = LayoutAxis::Horizontal;
    double m_spacing = 0;
    StackDistribution m_distribution = StackDistribution::Fill;
    StackAlignment m_alignment = StackAlignment::Fill;
    DirectionalEdgeInsets m_margins;
    bool m_marginsRelative = false;
};

} // namespace velomi
