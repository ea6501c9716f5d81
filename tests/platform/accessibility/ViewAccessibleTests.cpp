/*
 * Checks the Qt accessibility objects that AccessibilityBridge gives the views of a launched
 * window. It covers which views appear in the tree, how a Switch is shown and acted on, and how
 * long each interface lives. The Screen controller builds one view of each kind that matters. The
 * fixture launches Screen through a UITestDriver and takes the host window's interface as the root
 * of the tree. An AccessibleEventLog collects the accessibility events raised meanwhile, so tests
 * can check which ones fired.
 */
#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/controllers/ViewController.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "tests/support/AccessibleProbe.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

std::shared_ptr<Label> label(const QString& text)
{
    auto view = Label::create();
    view->setText(text);
    return view;
}

// One of each kind of view a screen reader must see, skip or see through, placed by frames.
class Screen : public ViewController {
public:
    // The constructor is protected, so create() is the way to get a Screen, always inside a shared
    // pointer.
    static std::shared_ptr<Screen> create() { return std::shared_ptr<Screen>(new Screen()); }

    std::shared_ptr<Label> title = label(QStringLiteral("Title"));
    std::shared_ptr<Switch> toggle = Switch::create();
    std::shared_ptr<Button> button = Button::create();
    // A plain view with no name of its own; the tree should skip it and put its child Inside
    // directly under the root.
    std::shared_ptr<View> group = View::create();
    std::shared_ptr<Label> inside = label(QStringLiteral("Inside"));
    // Starts hidden; a test later shows it to check that the tree follows.
    std::shared_ptr<Label> hidden = label(QStringLiteral("Hidden"));
    // Gets alpha 0 in viewDidLoad, which should leave it and its child out of the tree.
    std::shared_ptr<View> transparent = View::create();
    std::shared_ptr<View> muted = View::create();
    // A label with no text, which should be left out.
    std::shared_ptr<Label> empty = label(QString());
    // Counts ValueChanged actions, so a test can tell that an accessibility toggle fired the
    // control's action once.
    int toggles = 0;

protected:
    Screen() = default;
    void viewDidLoad() override
    {
        // The switch has no text, so its name comes from this label.
        toggle->setAccessibilityLabel(QStringLiteral("Wi-Fi"));
        toggle->addAction(ControlEvent::ValueChanged, [this] { ++toggles; });
        button->setTitle(QStringLiteral("Go"), ControlState());
        group->addSubview(inside);
        hidden->setHidden(true);
        transparent->setAlpha(0);
        transparent->addSubview(label(QStringLiteral("Faded")));
        // Hides this view's subtree from accessibility while it stays visible on screen.
        muted->setAccessibilityElementsHidden(true);
        muted->addSubview(label(QStringLiteral("Muted")));
        // The root's children are added in this order, which is the order childNames reports them
        // in.
        for (const auto& v : std::initializer_list<std::shared_ptr<View>> {
                 title, toggle, button, group, hidden, transparent, muted, empty })
            view()->addSubview(v);
    }
    void viewDidLayoutSubviews() override
    {
        // Each subview gets a 200 by 40 frame, 50 points below the last: title at y 40, toggle at
        // 90, button at 140, and so on.
        double y = 40;
        for (const auto& v : view()->subviews()) {
            v->setFrame(Rect(20, y, 200, 40));
            y += 50;
        }
        // Inside sits at its group's origin, in the group's own coordinates.
        inside->setFrame(Rect(0, 0, 200, 40));
    }
};

class ViewAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The delegate's factory hands back the fixture's own screen as the window's root
        // controller.
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    QAccessibleInterface* root()
    {
        // The tree's root is the host window's interface.
        return QAccessible::queryAccessibleInterface(driver.window()->hostWindow());
    }
    QStringList childNames()
    {
        QStringList names;
        // Children are read directly under the root, so views inside plain groups show up here as
        // well.
        for (int i = 0; i < root()->childCount(); ++i)
            names.append(root()->child(i)->text(QAccessible::Name));
        return names;
    }

    test::AccessibleEventLog events;
    std::shared_ptr<Screen> screen = Screen::create();
    UITestDriver driver;
};

// Only Title, Wi-Fi, Go and Inside appear; hidden, faded, muted and empty views are left out.
TEST_F(ViewAccessibleTest, HiddenFadedMutedAndEmptyViewsAreLeftOutAndPlainViewsSeenThrough)
{
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(childNames(), QStringList({ "Title", "Wi-Fi", "Go", "Inside" }));
    auto* inside = AccessibilityBridge::interfaceFor(screen->inside);
    EXPECT_EQ(inside->parent(), root()) << "the plain group around it is not an object";
    EXPECT_EQ(inside->role(), QAccessible::StaticText);
    EXPECT_EQ(AccessibilityBridge::interfaceFor(screen->button)->childCount(), 0)
        << "a button's title is its name";
    // The probe finds nothing inconsistent anywhere in the tree below the root.
    EXPECT_TRUE(test::inconsistentNodes(root()).isEmpty());

    screen->hidden->setHidden(false);
    screen->title->setHidden(true);
    // Showing Hidden puts it last, since it was added after the group, while Title drops out.
    EXPECT_EQ(childNames(), QStringList({ "Wi-Fi", "Go", "Inside", "Hidden" }));
}

// The toggle action acts as a tap does. It flips the switch, runs the ValueChanged action once,
// and raises StateChanged and ValueChanged events. A disabled switch lists no actions and ignores
// the toggle.
TEST_F(ViewAccessibleTest, ASwitchIsACheckBoxThatTogglesAsATapDoes)
{
    auto* toggle = AccessibilityBridge::interfaceFor(screen->toggle);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_FALSE(toggle->state().checked);
    ASSERT_EQ(
        toggle->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::toggleAction() });

    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Lets the control's action and the events it raises run before the checks.
    driver.settle();
    EXPECT_TRUE(screen->toggle->isOn());
    EXPECT_EQ(screen->toggles, 1);
    EXPECT_TRUE(toggle->state().checked);
    EXPECT_TRUE(events.contains(QAccessible::StateChanged, QAccessible::CheckBox, QStringLiteral("Wi-Fi")));
    EXPECT_TRUE(events.contains(QAccessible::ValueChanged, QAccessible::CheckBox, QStringLiteral("Wi-Fi")));

    screen->toggle->setEnabled(false);
    EXPECT_TRUE(toggle->state().disabled);
    EXPECT_TRUE(toggle->actionInterface()->actionNames().isEmpty());
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(screen->toggle->isOn()) << "a disabled switch does not move";
}

// interfaceFor returns the same pointer for the same view, and the interface's rect follows the
// view's 200 by 40 frame.
TEST_F(ViewAccessibleTest, AnInterfaceLivesAsLongAsItsViewAndNoLonger)
{
    auto* title = AccessibilityBridge::interfaceFor(screen->title);
    EXPECT_EQ(AccessibilityBridge::interfaceFor(screen->title), title);
    EXPECT_EQ(title->rect().size(), QSize(200, 40));

    // Views come and go by the thousand: the interfaces of the gone ones do not pile up.
    std::vector<QAccessible::Id> gone;
    for (int i = 0; i < 2000; ++i) {
        // Each label is removed from its superview, and its last pointer here goes out of scope at
        // the end of the iteration.
        auto passing = label(QString::number(i));
        screen->view()->addSubview(passing);
        auto* iface = AccessibilityBridge::interfaceFor(passing);
        ASSERT_TRUE(iface->isValid());
        // Only the id is kept, because the interface itself may be gone when it is looked up
        // later.
        gone.push_back(QAccessible::uniqueId(iface));
        passing->removeFromSuperview();
    }
    int kept = 0;
    // An id that still resolves must be invalid. Fewer than 1000 of the 2000 still being found
    // shows that released interfaces do not pile up.
    for (const QAccessible::Id id : gone)
        if (auto* iface = QAccessible::accessibleInterface(id)) {
            EXPECT_FALSE(iface->isValid());
            ++kept;
        }
    EXPECT_LT(kept, 1000);
    EXPECT_EQ(AccessibilityBridge::interfaceFor(screen->title), title) << "a live view keeps its interface";
}

} // namespace
} // namespace velomi
