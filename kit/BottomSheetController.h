#pragma once

#include "platform/controllers/ViewController.h"

#include <QString>
#include <memory>
#include <optional>

namespace velomi {

class Label;
class ScrollView;
class StackView;
class View;

// The base of the app's bottom sheets: a page sheet with large corners, its own grabber, a title,
// an optional subtitle and a scrolling body stack that subclasses fill in their viewDidLoad. On
// the current platform the sheet takes its content's height, up to 0.86 of the tallest allowed;
// the older platform offers the medium and large heights instead.
class BottomSheetController : public ViewController {
public:
    static std::shared_ptr<BottomSheetController> create(
        const QString& title, const std::optional<QString>& subtitle = std::nullopt);

    // Sets up the sheet presentation; factories call it once the controller is owned. Does nothing
    // when the controller is not presented as a sheet.
    void configureSheet();
    // Lets the sheet animate to a new content height (current platform only).
    void refreshDetents();
    // The content's height in points for a sheet `sheetWidth` wide; without one (or zero), for the
    // width the sheet has (the screen's before layout).
    [[nodiscard]] double preferredSheetHeight(std::optional<double> sheetWidth = std::nullopt);

    [[nodiscard]] const QString& sheetTitle() const { return m_sheetTitle; }
    [[nodiscard]] const std::optional<QString>& sheetSubtitle() const { return m_sheetSubtitle; }
    const std::shared_ptr<View> grabView;
    const std::shared_ptr<Label> titleLabel;
    const std::shared_ptr<Label> subtitleLabel;
    const std::shared_ptr<ScrollView> scrollView;
    const std::shared_ptr<StackView> bodyStackView;

    // Whether the sheet fits its content (the current platform) or offers medium and large (the
    // older one). Tests select the older behaviour with false.
    [[nodiscard]] bool fitsContentHeight() const { return m_fitsContentHeight; }
    void setFitsContentHeight(bool fits);

protected:
    BottomSheetController(const QString& title, const std::optional<QString>& subtitle);
    void viewDidLoad() override;

private:
    QString m_sheetTitle;
    std::optional<QString> m_sheetSubtitle;
    bool m_fitsContentHeight = true;
};

} // namespace velomi
