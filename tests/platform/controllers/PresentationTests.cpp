/*
 * Covers modal presentation from a root screen held by a navigation controller. It checks that a
 * second presentation is refused while one is up or arriving, and which callbacks the presenter
 * gets for each style. It also covers how children see the presentation of their root ancestor and
 * when dismiss completions run. The make helper builds recording screens with a chosen modal
 * style. Each test presents through the child or the navigation controller, settles the driver and
 * compares the shared log or the controller links.
 */
#include "RecordingRootFixture.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/foundation/TestClock.h"
#include "platform/graphics/Layer.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class PresentationTest : public NavigationRootFixture {
protected:
    std::shared_ptr<RecordingController> make(const QString& name, ModalPresentationStyle style)
    {
        auto controller = RecordingController::create(name, log);
        controller->setModalPresentationStyle(style);
        return controller;
    }
};

TEST_F(PresentationTest, PresentingWhileOneIsUpFailsAndTheWindowKeepsWorking)
{
    auto first = make("first", ModalPresentationStyle::PageSheet);
    // A medium-only sheet leaves the root visible, so the refusal below cannot be put down to the
    // root being hidden.
    first->sheetPresentationController()->setDetents({ SheetDetent::medium() });
    ASSERT_TRUE(root->present(first, Animated::Yes));
    driver->settle();

    auto second = make("second", ModalPresentationStyle::OverFullScreen);
    bool completed = false;
    // Refused: the completion must never run, even after settle.
    EXPECT_FALSE(root->present(second, Animated::Yes, [&] { completed = true; }));
    // The navigation controller is the actual presenter, and it refuses too.
    EXPECT_FALSE(nav->present(second, Animated::No));
    driver->settle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_FALSE(second->presentingViewController());
    EXPECT_FALSE(driver->exists("second"));

    // Also refused while the first one is still arriving.
    root->dismiss(Animated::No);
    driver->settle();
    auto third = make("third", ModalPresentationStyle::FullScreen);
    ASSERT_TRUE(root->present(third, Animated::Yes));
    // The third screen is still animating in, so this is the arriving case.
    EXPECT_FALSE(root->present(second, Animated::Yes));
    driver->settle();

    // The window still answers: the presented screen can present on top of itself and go away.
    EXPECT_TRUE(third->present(second, Animated::Yes));
    driver->settle();
    EXPECT_EQ(driver->presentedViewController(), second);
    // One dismiss from the bottom presenter takes down the whole stack, both third and second.
    root->dismiss(Animated::Yes);
    driver->settle();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(third->presentedViewController());
    EXPECT_TRUE(driver->exists("root"));
    EXPECT_FALSE(driver->exists("second"));
}

TEST_F(PresentationTest, PresenterCallbacksDependOnTheStyle)
{
    struct Case {
        ModalPresentationStyle style;
        ModalTransitionStyle transition;
        QStringList presenterOnPresent;
        QStringList presenterOnDismiss;
    };
    // Only FullScreen takes the presenter off screen, so only it sends the presenter disappear and
    // appear callbacks; sheet and over-full-screen styles leave the presenter's log empty.
    const std::vector<Case> cases {
        { ModalPresentationStyle::PageSheet, ModalTransitionStyle::CoverVertical, {}, {} },
        { ModalPresentationStyle::OverFullScreen, ModalTransitionStyle::CrossDissolve, {}, {} },
        { ModalPresentationStyle::FullScreen, ModalTransitionStyle::CoverVertical,
            { "root.willDisappear", "root.didDisappear" }, { "root.willAppear", "root.didAppear" } },
    };
    for (const auto& c : cases) {
        auto presented = make("presented", c.style);
        presented->setModalTransitionStyle(c.transition);
        log->clear();
        root->present(presented, Animated::Yes);
        driver->settle();
        // The presented screen's own callbacks are dropped, leaving only the presenter's.
        log->removeAll("presented.willAppear");
        log->removeAll("presented.didAppear");
        EXPECT_EQ(*log, c.presenterOnPresent) << int(c.style);
        // Whatever the transition style, the screen ends fully opaque once settled.
        EXPECT_EQ(presented->view()->alpha(), 1);
        // The navigation controller, the root ancestor, is the presenter.
        EXPECT_EQ(nav->view()->isHidden(), c.style == ModalPresentationStyle::FullScreen);

        log->clear();
        root->dismiss(Animated::Yes);
        driver->settle();
        log->removeAll("presented.willDisappear");
        log->removeAll("presented.didDisappear");
        EXPECT_EQ(*log, c.presenterOnDismiss) << int(c.style);
        EXPECT_FALSE(nav->view()->isHidden());
    }
}

TEST_F(PresentationTest, OverFullScreenCrossDissolveCoversTheWindowAndFades)
{
    auto cover = make("cover", ModalPresentationStyle::OverFullScreen);
    cover->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    cover->setModalInPresentation(true);
    root->present(cover, Animated::Yes);
    // After 0.1 seconds of the crossfade the presentation-layer alpha is strictly between 0 and 1,
    // showing the fade is in flight.
    driver->clock()->advance(0.1);
    const double midway = cover->view()->presentationAlpha();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    driver->settle();
    EXPECT_EQ(cover->view()->frame(), driver->window()->bounds());
    EXPECT_TRUE(driver->exists("root")) << "the presenter stays visible underneath";
    // Escape would normally dismiss; modal in presentation refuses it.
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(root->presentedViewController(), cover) << "modal in presentation";
}

TEST_F(PresentationTest, APresentedContainerForwardsAppearanceToItsVisibleChild)
{
    auto composerRoot = RecordingController::create("composer", log);
    auto composer = NavigationController::create(composerRoot);
    composer->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    root->present(composer, Animated::Yes);
    driver->settle();
    // The container passes the callbacks on to its visible child, so the composer's will-appear is
    // logged before the presenter's will-disappear.
    EXPECT_EQ(*log,
        (QStringList {
            "composer.willAppear", "root.willDisappear", "composer.didAppear", "root.didDisappear" }));
    EXPECT_EQ(composerRoot->presentingViewController(), nav)
        << "a child of the presented controller sees its presenter";
    log->clear();
    // Dismissing from a child takes away the presented container it sits in.
    composerRoot->dismiss(Animated::Yes);
    driver->settle();
    EXPECT_EQ(*log,
        (QStringList {
            "composer.willDisappear", "root.willAppear", "composer.didDisappear", "root.didAppear" }));
}

TEST_F(PresentationTest, ChildrenSeeTheirAncestorsPresentation)
{
    auto presented = make("presented", ModalPresentationStyle::OverFullScreen);
    // The child presents; its root ancestor (the navigation controller) is the presenter.
    root->present(presented, Animated::No);
    driver->settle();
    // Presenter and presented links both point at the navigation controller, and root reads the
    // same presentation through its ancestor.
    EXPECT_EQ(presented->presentingViewController(), nav);
    EXPECT_EQ(nav->presentedViewController(), presented);
    EXPECT_EQ(root->presentedViewController(), presented);
    EXPECT_EQ(nav->visibleViewController(), presented);
}

TEST_F(PresentationTest, DismissCompletionRunsAfterTheDismissal)
{
    auto presented = make("presented", ModalPresentationStyle::PageSheet);
    root->present(presented, Animated::Yes);
    // A dismissal asked for while the presentation arrives waits for it.
    QStringList seen;
    // Asked for while the sheet is still arriving, so the dismissal and its completion wait until
    // the presentation has finished.
    presented->dismiss(Animated::Yes, [&] {
        seen << (root->presentedViewController() ? "still presented" : "gone");
        seen << (presented->appearanceState() == AppearanceState::Disappeared ? "disappeared" : "not yet");
    });
    EXPECT_TRUE(seen.isEmpty());
    driver->settle();
    // By the time the completion runs, the presenter has let go of the sheet and its disappear
    // callbacks have come through.
    EXPECT_EQ(seen, (QStringList { "gone", "disappeared" }));

    bool ran = false;
    root->dismiss(Animated::Yes, [&] { ran = true; }); // nothing to dismiss
    // With nothing presented the completion runs straight away, before any settle.
    EXPECT_TRUE(ran);

    // A second dismissal while the first runs: both completions run, once, when it is gone.
    auto again = make("again", ModalPresentationStyle::OverFullScreen);
    root->present(again, Animated::No);
    driver->settle();
    QStringList completions;
    root->dismiss(Animated::Yes, [&] { completions << "first"; });
    // Asked for while the first dismissal animates; both completions run after settle, each once,
    // in the order they were asked for.
    again->dismiss(Animated::Yes, [&] { completions << "second"; });
    EXPECT_TRUE(completions.isEmpty());
    driver->settle();
    EXPECT_EQ(completions, (QStringList { "first", "second" }));
}

} // namespace
