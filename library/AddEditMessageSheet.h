#pragma once

#include "kit/BottomSheetController.h"
#include "platform/ui/TextViewDelegate.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class GradientButton;
class Label;
class TextView;

// The bottom sheet in which a saved message is written or changed. It only checks that the text
// is not blank and hands the trimmed text to onSave; it never closes itself, because whether the
// text is accepted (or refused as a duplicate) is the save handler's decision.
class AddEditMessageSheet : public BottomSheetController, public TextViewDelegate {
public:
    using SaveHandler = std::function<void(const QString& text)>;

    // With `existingText` the sheet edits it; without, it writes a new message.
    static std::shared_ptr<AddEditMessageSheet> create(
        const std::optional<QString>& existingText = std::nullopt);

    // Run with the trimmed, never empty text at each save of a non-blank text.
    SaveHandler onSave;

    [[nodiscard]] bool isEditingExisting() const { return m_isEditingExisting; }
    const std::shared_ptr<TextView> textView;
    const std::shared_ptr<Label> hintLabel;
    // Present once the view has loaded.
    [[nodiscard]] const std::shared_ptr<GradientButton>& saveButton() const { return m_saveButton; }

    // The save button's action.
    void didTapSave();

    void textViewDidChange(TextView& textView) override;

protected:
    explicit AddEditMessageSheet(const std::optional<QString>& existingText);

    void viewDidLoad() override;

private:
    void showHint();

    bool m_isEditingExisting = false;
    std::shared_ptr<GradientButton> m_saveButton;
};

} // namespace velomi
