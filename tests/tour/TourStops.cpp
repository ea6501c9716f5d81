#include "TourStops.h"

#include "GalleryScreen.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "services/MessageComposer.h"
#include "services/ToolkitStandInPresenter.h"
#include "tests/kit/support/KitGalleryViewController.h"

namespace velomi::tour {

namespace {

std::shared_ptr<ViewController> makeGallery()
{
    // These identifiers are the ones the stops table taps, so renaming one means renaming the
    // matching tap too.
    std::vector<GalleryScreen::Action> actions {
        { "Push a screen", "gallery.push",
            [](GalleryScreen& screen) {
                // navigationController() is used without a check because makeGallery always puts
                // this screen at the root of a NavigationController; the screens made with an
                // empty action list, such as the pushed one, offer no such button.
                screen.navigationController()->pushViewController(
                    GalleryScreen::create("Pushed", "Swipe from the left edge to go back.", {}),
                    Animated::Yes);
            } },
        { "Open a sheet", "gallery.sheet",
            [](GalleryScreen& screen) {
                auto sheet = GalleryScreen::create("Sheet", "Drag it up, down, or away.", {});
                // Page sheet style with medium and large detents, a 28 corner radius and a visible
                // grabber, so the sheet can be dragged between the two heights.
                sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
                sheet->sheetPresentationController()->setDetents(
                    { SheetDetent::medium(), SheetDetent::large() });
                sheet->sheetPresentationController()->setPreferredCornerRadius(28);
                sheet->sheetPresentationController()->setPrefersGrabberVisible(true);
                screen.present(sheet, Animated::Yes);
            } },
        { "Show an alert", "gallery.alert",
            [](GalleryScreen& screen) {
                auto alert = AlertController::create(QStringLiteral("New: My Messages"),
                    QStringLiteral("You can now save your own messages and use them instantly."),
                    AlertControllerStyle::Alert);
                alert->addAction(AlertAction::create("Try now", AlertActionStyle::Default));
                alert->addAction(AlertAction::create("Got it", AlertActionStyle::Cancel));
                screen.present(alert, Animated::Yes);
            } },
        { "Show an action sheet", "gallery.actionSheet",
            [](GalleryScreen& screen) {
                auto sheet = AlertController::create(QStringLiteral("Default country code"),
                    QStringLiteral("Choose the country code used when the app starts."),
                    AlertControllerStyle::ActionSheet);
                sheet->addAction(AlertAction::create("Choose Country Code", AlertActionStyle::Default));
                sheet->addAction(AlertAction::create("Use Current Region", AlertActionStyle::Default));
                sheet->addAction(AlertAction::create("Cancel", AlertActionStyle::Cancel));
                screen.present(sheet, Animated::Yes);
            } },
    };
    // The root screen is wrapped in a NavigationController so the push action has a stack to push
    // onto.
    return NavigationController::create(GalleryScreen::create(
        "Toolkit", "The screens of the toolkit, as a person sees them.", std::move(actions)));
}

std::shared_ptr<ApplicationDelegate> gallery()
{
    return WindowApplicationDelegate::create(makeGallery);
}

std::shared_ptr<ApplicationDelegate> tabs()
{
    return WindowApplicationDelegate::create([] {
        auto tabs = TabBarController::create();
        auto first = makeGallery();
        // Each tab is a navigation stack with its own tab bar item of a title and two symbol
        // names; the first reuses makeGallery, so its actions still work inside the tabs.
        first->setTabBarItem({ "Send", "paperplane", "paperplane.fill" });
        auto second = NavigationController::create(GalleryScreen::create("Settings", "The second tab.", {}));
        second->setTabBarItem({ "Settings", "gearshape", "gearshape.fill" });
        tabs->setViewControllers({ first, second }, Animated::No);
        return tabs;
    });
}

std::shared_ptr<ApplicationDelegate> kitGallery()
{
    return WindowApplicationDelegate::create([] { return KitGalleryViewController::create(); });
}

// The stand-ins' screens as the toolkit shows them.
std::shared_ptr<ApplicationDelegate> standIns()
{
    return WindowApplicationDelegate::create([] {
        std::vector<GalleryScreen::Action> actions {
            { "Compose a message", "standIns.composer",
                [presenter = std::shared_ptr<StandInPresenter>(ToolkitStandInPresenter::create())](
                    GalleryScreen&) {
                    auto composer = MessageComposer::create(presenter, std::make_shared<UrlOpener>());
                    composer->setRecipients({ "+49 151 23456789" });
                    composer->setBody("Hi! I'm running ten minutes late.");
                    composer->present(nullptr);
                } },
        };
        return GalleryScreen::create("Stand-ins", "The outside components' screens.", std::move(actions));
    });
}

} // namespace

// Each call returns a fresh options value, which callers such as the resize tests change, for
// example the window size, before launching.
UITestOptions tourOptions()
{
    UITestOptions options;
    options.arguments = { "--ui-testing", "--ui-testing-reset", "--seed-screenshot-data" };
    return options;
}

const std::vector<Stop>& stops()
{
    // A function-local static, so the table is built on first call and then returned by reference
    // for the rest of the run. Its order matters: TourTests numbers the pictures by position and
    // compares each stop's picture with the one before, so two neighbouring stops must not look
    // the same. Each reach runs on a freshly launched app, so it needs only taps from that app's
    // first screen.
    static const std::vector<Stop> table {
        { "toolkit-root", gallery, [](UITestDriver&) {} },
        { "toolkit-pushed", gallery, [](UITestDriver& d) { d.tap("gallery.push"); } },
        { "toolkit-sheet-medium", gallery, [](UITestDriver& d) { d.tap("gallery.sheet"); } },
        { "toolkit-alert", gallery, [](UITestDriver& d) { d.tap("gallery.alert"); } },
        { "toolkit-action-sheet", gallery, [](UITestDriver& d) { d.tap("gallery.actionSheet"); } },
        { "toolkit-tabs", tabs, [](UITestDriver& d) { d.tap("tab.1"); } },
        { "kit-gallery", kitGallery, [](UITestDriver&) {} },
        { "kit-toast", kitGallery, [](UITestDriver& d) { d.tap("kitGallery.toast"); } },
        { "kit-bottom-sheet", kitGallery, [](UITestDriver& d) { d.tap("kitGallery.sheet"); } },
        { "stand-in-message-composer", standIns, [](UITestDriver& d) { d.tap("standIns.composer"); } },
    };
    return table;
}

} // namespace velomi::tour
