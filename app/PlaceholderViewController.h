#pragma once

#include "platform/controllers/ViewController.h"

namespace velomi {

class Label;

// Stands in for a tab's screen that the app does not have yet: its title, centred.
class PlaceholderViewController : public ViewController {
public:
    static std::shared_ptr<PlaceholderViewController> create(const QString& title);

protected:
    explicit PlaceholderViewController(const QString& title);

    void loadView() override;
    void viewWillAppear(Animated animated) override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::DarkContent; }
};

} // namespace velomi
