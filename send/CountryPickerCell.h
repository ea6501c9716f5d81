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

    void setHighlighted(bool highlighted, Animated animated) override;
    // The row Return picks (moved by the arrow keys) is drawn filled and ringed.
    void setSelected(bool selected, Animated animated) override;

    // Made with the cell and never replaced; the picker fills them for each row.
    const std::shared_ptr<Label> flagLabel;
    const std::shared_ptr<Label> nameLabel;
    const std::shared_ptr<Label> callingCodeLabel;
    const std::shared_ptr<ImageView> checkmarkView;

protected:
    CountryPickerCell(TableViewCellStyle style, const QString& reuseIdentifier);

private:
    void build();
    void updateFill();
};

} // namespace velomi
