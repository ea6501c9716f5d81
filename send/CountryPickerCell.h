#pragma once

#include "platform/ui/TableViewCell.h"

namespace velomi {

class ImageView;
class Label;

// A row of the calling-code picker: flag, region name, calling code and, for a marked row, a
// checkmark. Highlighting tints the row instead of the table's grey selection.
class CountryPickerCell : public TableViewCell {
public:
    static constexpr char kReuseIdentifier[] = "CountryPickerCell";

    static std::shared_ptr<CountryPickerCell> create(
        TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] const std::shared_ptr<Label>& flagLabel() const { return m_flagLabel; }
    [[nodiscard]] const std::shared_ptr<Label>& nameLabel() const { return m_nameLabel; }
    [[nodiscard]] const std::shared_ptr<Label>& callingCodeLabel() const { return m_callingCodeLabel; }
    [[nodiscard]] const std::shared_ptr<ImageView>& checkmarkView() const { return m_checkmarkView; }

    void setHighlighted(bool highlighted, Animated animated) override;

protected:
    CountryPickerCell(TableViewCellStyle style, const QString& reuseIdentifier);

private:
    void build();

    std::shared_ptr<Label> m_flagLabel;
    std::shared_ptr<Label> m_nameLabel;
    std::shared_ptr<Label> m_callingCodeLabel;
    std::shared_ptr<ImageView> m_checkmarkView;
};

} // namespace velomi
