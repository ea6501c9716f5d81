#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/graphics/Color.h"

#include <QString>
#include <memory>

namespace velomi {

class ScrollView;
class StackView;
class View;

// Explains the app in three steps: a header with a back button, a hero card with the app's
// badge, name and tagline, then one card per step. Pushed by the settings screen; it keeps the
// edge swipe back while the navigation bar is hidden.
class HowToViewController : public ViewController {
public:
    static std::shared_ptr<HowToViewController> create();

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override
    {
        return StatusBarStyle::DarkContent;
    }

    [[nodiscard]] const std::shared_ptr<ScrollView>& pageScrollView() const { return scrollView; }
    [[nodiscard]] const std::shared_ptr<StackView>& pageStack() const { return contentStack; }

    void setupLayout();
    void buildContent();
    [[nodiscard]] std::shared_ptr<View> makeStep(int number, const Color& tint, const Color& background,
        const QString& symbol, const QString& title, const QString& body) const;
    void didTapBack();

protected:
    HowToViewController();

    void viewDidLoad() override;
    void viewWillAppear(Animated animated) override;

private:
    [[nodiscard]] std::shared_ptr<View> makeHeader();
    [[nodiscard]] std::shared_ptr<View> makeHero() const;

    std::shared_ptr<ScrollView> scrollView;
    std::shared_ptr<StackView> contentStack;
};

} // namespace velomi
