#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/View.h"

#include <QString>
#include <memory>

namespace velomi {

class Label;

enum class TableViewCellStyle { Default };
enum class TableViewCellSelectionStyle { None, Default };

struct TableViewCellAppearanceStyle {
    // The grey shown behind a highlighted or selected row with the default selection style.
    Color selectionColor = Color::fromRgb255(209, 209, 214);
    double highlightFadeDuration = 0.25;
    // The default style's text label: inset from the leading and trailing edges, body font size.
    double textLabelInset = 16;
    double textLabelFontSize = 17;
    // Height a cell without constraints reports when asked to size itself.
    double fallbackHeight = 44;
};

// One row of a table. Subclasses put their views into contentView() and lay them out with
// constraints to its edges; a self-sizing row takes its height from those constraints at the
// table's width. Cells are reused: prepareForReuse() runs before a cell is handed out again, the
// place to drop per-row state such as action handlers.
class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style, const QString& reuseIdentifier,
        const TableViewCellAppearanceStyle& metrics = {});
    ~TableViewCell() override;

    [[nodiscard]] const QString& reuseIdentifier() const { return m_reuseIdentifier; }
    // Created with its first use (a view cannot take subviews before it is owned).
    [[nodiscard]] const std::shared_ptr<View>& contentView();
    // The default style's label, created on first use.
    [[nodiscard]] std::shared_ptr<Label> textLabel();

    [[nodiscard]] TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, Animated animated);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, Animated animated);
    // Selects this row in its table as a tap does.
    bool accessibilityActivate() override;

    // Called by the table before the cell is dequeued again. Overrides call the base, which
    // clears the highlight and selection.
    virtual void prepareForReuse();

    // The height the content's constraints give at `width`; the fallback height without any.
    [[nodiscard]] double fittingHeight(double width);

    // How far the content is moved aside by a swipe (positive: towards the leading edge).
    [[nodiscard]] double swipeOffset() const { return m_swipeOffset; }
    void setSwipeOffset(double offset);

protected:
    TableViewCell(
        TableViewCellStyle style, QString reuseIdentifier, const TableViewCellAppearanceStyle& metrics = {});

    void layoutSubviews() override;

private:
    void ensureSubviews();
    void updateSelectionBackground(Animated animated);

    TableViewCellAppearanceStyle m_metrics;
    TableViewCellStyle m_style = TableViewCellStyle::Default;
    QString m_reuseIdentifier;
    std::shared_ptr<View> m_selectionBackground;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    bool m_highlighted = false;
    bool m_selected = false;
    double m_swipeOffset = 0;
};

} // namespace velomi
