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

    [[nodiscard]] const std::shared_ptr<Label>& countLabel() const { return m_countLabel; }
    [[nodiscard]] const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    [[nodiscard]] const std::shared_ptr<IconChipView>& chip() const { return m_chip; }
    // The hairline under the row; nullptr for the last row.
    [[nodiscard]] const std::shared_ptr<View>& separator() const { return m_separator; }

    void setHighlighted(bool highlighted) override;

protected:
    TemplateCategoryRowView();

private:
    // Subviews join once the row is owned.
    void build(const TemplateCategory& category, bool isLast, bool isFirst);

    std::shared_ptr<Label> m_countLabel;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<IconChipView> m_chip;
    std::shared_ptr<View> m_separator;
};

} // namespace velomi
