/*
 * Tests how a launched window treats its view tree: views added to the window directly, the root
 * view and presentation containers under a resize, drags that may end keyboard editing, and
 * text-size changes. WindowTreeTest makes a FieldAndScroll before SetUp and hands that same object
 * to the app delegate's factory. That lets the tests reach its field, its 3000-tall scroll view
 * and its CategoryWatcher.
 */
#include "platform/controllers/ViewController.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

using namespace velomi;

namespace {

// Counts the content-size notifications that reach it.
class CategoryWatcher : public View {
public:
    static std::shared_ptr<CategoryWatcher> create()
    {
        return std::shared_ptr<CategoryWatcher>(new CategoryWatcher());
    }
    int changes = 0;

protected:
    CategoryWatcher() = default;
    // Counts each content-size notification, so the category test expects one per change.
    void contentSizeCategoryDidChange() override { ++changes; }
};

// A field above a tall scroll view, placed by frames.
class FieldAndScroll : public ViewController {
public:
    static std::shared_ptr<FieldAndScroll> create()
    {
        return std::shared_ptr<FieldAndScroll>(new FieldAndScroll());
    }

    std::shared_ptr<TextField> field = TextField::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create();
    std::shared_ptr<CategoryWatcher> watcher = CategoryWatcher::create();

protected:
    FieldAndScroll() = default;
    void viewDidLoad() override
    {
        field->setAccessibilityIdentifier("field");
        scroll->setContentSize(Size { 390, 3000 });
        view()->addSubview(field);
        view()->addSubview(scroll);
        view()->addSubview(watcher);
    }
    // Frames are set on every layout pass, not once, so they hold after the window resizes.
    void viewDidLayoutSubviews() override
    {
        field->setFrame(Rect(20, 60, 300, 44));
        scroll->setFrame(Rect(0, 200, 390, 600));
    }
};

class WindowTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    std::shared_ptr<FieldAndScroll> screen = FieldAndScroll::create();
    UITestDriver driver;
};

TEST_F(WindowTreeTest, AViewAddedToTheWindowKeepsItsFrameWhileTheRootAndPresentationsFillIt)
{
    auto window = driver.window();
    auto toast = View::create();
    window->addSubview(toast);
    // The frame is set after adding and must survive the resize untouched, unlike the root view
    // and the sheet's container, which are sized to the window.
    toast->setFrame(Rect(20, 700, 350, 56));

    auto sheet = ViewController::create();
    sheet->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    ASSERT_TRUE(screen->present(sheet, Animated::No));
    window->resize(Size { 430, 900 });
    driver.settle();

    EXPECT_EQ(toast->frame(), Rect(20, 700, 350, 56));
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 430, 900));
    // The presented view sits in a container that is a direct subview of the window, not of the
    // presenting screen's view.
    auto container = sheet->view()->superview();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->superview(), window);
    EXPECT_EQ(container->frame(), Rect(0, 0, 430, 900));
}

TEST_F(WindowTreeTest, DraggingAScrollViewEndsEditingOnlyWhenItDismissesTheKeyboard)
{
    // From y 700 to 400, inside the scroll view's 200 to 800 span, so the drag scrolls the content
    // and does not touch the field.
    const auto dragScroll = [&] { driver.swipe(Point { 200, 700 }, Point { 200, 400 }); };
    const auto focus = [&] {
        driver.tap("field");
        ASSERT_TRUE(KeyboardFocus::isFirstResponder(screen->field.get()));
    };

    focus();
    dragScroll();
    EXPECT_TRUE(KeyboardFocus::isFirstResponder(screen->field.get()))
        << "the default mode keeps the keyboard";

    screen->scroll->setKeyboardDismissMode(KeyboardDismissMode::OnDrag);
    dragScroll();
    EXPECT_FALSE(KeyboardFocus::firstResponder());
    EXPECT_GT(screen->scroll->contentOffset().y, 0);
}

TEST_F(WindowTreeTest, AContentSizeCategoryChangeReachesTheViewsOfTheWindow)
{
    ContentSize& textSize = driver.context().accessibility->textSize;
    const ContentSizeCategory before = textSize.category();
    textSize.setCategory(ContentSizeCategory::AccessibilityLarge);
    // Setting it back makes the second change and leaves the shared setting as it was for later
    // tests.
    textSize.setCategory(before);
    EXPECT_EQ(screen->watcher->changes, 2);
}

} // namespace
