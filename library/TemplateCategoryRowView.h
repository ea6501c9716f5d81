#pragma once

#include "library/TemplateCategory.h"
#include "platform/ui/Control.h"

#include <memory>

namespace velomi {

class IconChipView;
class Label;

// One row of the categories screen: the category's chip, its title, a count and a chevron, 74
// points high. Rounded at the top when first and at the bottom when last (so its pressed tint
// stays inside the card), with a hairline under every row but the last.
class TemplateCategoryRowView : public Control {
public:
    static std::shared_ptr<TemplateCategoryRowView> create(
        const TemplateCategory& category, bool isLast, bool isFirst);

    const std::shared_ptr<Label> countLabel;
    const std::shared_ptr<Label> titleLabel;
    // The hairline under the row; nullptr for the last row.
    std::shared_ptr<View> separator;
    [[nodiscard]] const std::shared_ptr<IconChipView>& chip() const { return m_chip; }

    void setHighlighted(bool highlighted) override;

protected:
    TemplateCategoryRowView();

private:
    // Subviews join once the row is owned.
    void build(const TemplateCategory& category, bool isLast, bool isFirst);

    std::shared_ptr<IconChipView> m_chip;
};

} // namespace velomi
