#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

#include <QString>
#include <memory>
#include <optional>

namespace velomi {

class Label;
class StackView;

// One tappable row of a settings card: an icon chip, a title with an optional subtitle under
// it, and trailing views (chevron, switch, value, status pill). A row with actions tints its
// background while pressed; a row without any keeps it clear.
class SettingsRowView : public Control {
public:
    // Without a symbol the chip shows the business chat bubble with its "B".
    static std::shared_ptr<SettingsRowView> create(const std::optional<QString>& symbol,
        const Color& chipBackground, const Color& chipTint, const QString& title,
        const std::optional<QString>& subtitle);

    // Replaces whatever the trailing container holds with `view` alone.
    void setTrailing(const std::shared_ptr<View>& view);
    // A small rounded pill with `text` becomes the trailing view.
    void makeStatusPill(const QString& text);

    void setHighlighted(bool highlighted) override;

    // The second text line; hidden while its text is empty.
    const std::shared_ptr<Label> subtitleLabel;
    // The views at the trailing edge, centred, 6 points apart.
    const std::shared_ptr<StackView> trailingContainer;
    // The hairline at the bottom, set by the card that puts another row below this one.
    std::shared_ptr<View> separator;
    const std::shared_ptr<Label> titleLabel;

protected:
    SettingsRowView();

private:
    void build(const std::optional<QString>& symbol, const Color& chipBackground, const Color& chipTint,
        const QString& title, const std::optional<QString>& subtitle);
    [[nodiscard]] bool hasTargets() const;
};

// A chevron pointing forward, as the rows that lead somewhere end.
[[nodiscard]] std::shared_ptr<View> makeChevron();

} // namespace velomi
