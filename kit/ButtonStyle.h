#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace velomi {

class Button;
class PressableButton;

// The kit's plain button content: the title in bold 15 points, an optional symbol before it,
// 13 points above and below, 12 at the sides. Colours are left to the caller.
void applyButtonStyle(
    Button& button, const QString& title, const std::optional<QString>& symbol = std::nullopt);

// The soft secondary button: pressable, on the soft accent, in the strong accent.
[[nodiscard]] std::shared_ptr<PressableButton> makeSoftButton(
    const QString& title, const std::optional<QString>& symbol = std::nullopt);

} // namespace velomi
