/*
 * Shows a tab's title centred in tertiary text on the canvas colour, always in the light interface
 * style, and hides the navigation bar each time it appears inside a navigation controller.
 */
#include "app/PlaceholderViewController.h"

#include "kit/Theme.h"
#include "platform/controllers/NavigationController.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Label.h"

namespace velomi {

std::shared_ptr<PlaceholderViewController> PlaceholderViewController::create(const QString& title)
{
    return std::shared_ptr<PlaceholderViewController>(new PlaceholderViewController(title));
}

PlaceholderViewController::PlaceholderViewController(const QString& title)
{
    setTitle(title);
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
}

void PlaceholderViewController::loadView()
{
    auto root = View::create();
    root->setBackgroundColor(Theme::canvas());
    auto label = Label::create();
    label->setText(title());
    label->setFont(Theme::screenTitleFont());
    label->setTextColor(Theme::textTertiary());
    // Turned off so the two centring constraints alone place the label.
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(label);
    LayoutConstraint::activate({
        label->centerXAnchor().equalTo(root->centerXAnchor()),
        label->centerYAnchor().equalTo(root->centerYAnchor()),
    });
    setView(root);
}

void PlaceholderViewController::viewWillAppear(Animated animated)
{
    // The base class runs first; the bar is then hidden with the same animation flag the
    // appearance uses.
    ViewController::viewWillAppear(animated);
    // The app's screens draw their own titles.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

} // namespace velomi
