#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "services/StandInPresenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class Button;
class Label;

struct StandInSheetStyle {
    Color background = Color::white();
    Color titleColor = Color::fromRgb255(28, 28, 30);
    Color messageColor = Color::fromRgb255(99, 99, 102);
    Color buttonBackground = Color::fromRgb255(232, 238, 250);
    Color testAdMarkBackground = Color::fromRgb255(255, 204, 0);
    Color testAdMarkText = Color::fromRgb255(28, 28, 30);
    Font titleFont = Font::system(20, FontWeight::Semibold);
    Font messageFont = Font::system(15);
    Font buttonFont = Font::system(17, FontWeight::Medium);
    Font testAdMarkFont = Font::system(12, FontWeight::Bold);
    double margin = 24;
    // Below the sheet's rounded top (room for the corner and a grabber's space).
    double topMargin = 28;
    double spacing = 12;
    double buttonHeight = 48;
    double buttonSpacing = 10;
    double buttonCornerRadius = 12;
    double testAdMarkHeight = 22;
    double testAdMarkCornerRadius = 6;
    double testAdMarkPadding = 8;
};

// The screen of a stand-in that is not an alert: its title, its message, a "Test Ad" mark when
// the sheet is an advertisement, and one button per action, in order. A tap on a button reports
// its index once; later taps are ignored.
class StandInSheetViewController : public ViewController {
public:
    static constexpr char kIdentifier[] = "standInSheet";
    static constexpr char kTitleIdentifier[] = "standInSheet.title";
    static constexpr char kMessageIdentifier[] = "standInSheet.message";
    static constexpr char kTestAdMarkIdentifier[] = "standInSheet.testAd";
    static constexpr char kTestAdMarkText[] = "Test Ad";
    // Followed by the action's index.
    static constexpr char kActionIdentifierPrefix[] = "standInSheet.action.";

    static std::shared_ptr<StandInSheetViewController> create(
        StandInSheet sheet, std::function<void(int)> onChoice, const StandInSheetStyle& style = {});

    [[nodiscard]] const StandInSheet& sheet() const { return m_sheet; }
    // The button Escape works (a composer's Cancel, an advertisement's Close); none by default.
    void setDismissingActionIndex(std::optional<int> index) { m_dismissingIndex = index; }
    [[nodiscard]] std::shared_ptr<View> dismissingControl() const override;
    // The height that shows everything at `width`.
    [[nodiscard]] double fittingHeight(double width);

protected:
    StandInSheetViewController(
        StandInSheet sheet, std::function<void(int)> onChoice, const StandInSheetStyle& style);
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void choose(int index);
    // Places every subview for `width`; returns the height used.
    double layoutForWidth(double width, bool apply);

    StandInSheet m_sheet;
    std::function<void(int)> m_onChoice;
    StandInSheetStyle m_style;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::shared_ptr<Label> m_testAdMark;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::optional<int> m_dismissingIndex;
    bool m_chosen = false;
};

} // namespace velomi
