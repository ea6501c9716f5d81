/*
 * Checks that a controller's will-layout and did-layout hooks run for its root view whatever class
 * that view is. After a window resize the hooks run again, by which time descendants placed by
 * constraints already have their new frames. Once the controller swaps in another view, the old
 * view stops reporting to it. The suite runs HookedController with three root views, chosen
 * through RootKind parameters: the default view, a plain View and a Label.
 */
#include "ControllerTestSupport.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

// A screen whose root view is whatever `makeRoot` builds; it counts its layout callbacks and
// sizes a marker from the root's width after layout, as a screen with a frame rule does.
class HookedController : public ViewController {
public:
    // The factory builds the root view, and an empty factory keeps the controller's default view.
    static std::shared_ptr<HookedController> create(std::function<std::shared_ptr<View>()> makeRoot)
    {
        return std::shared_ptr<HookedController>(new HookedController(std::move(makeRoot)));
    }

    int willLayouts = 0;
    int didLayouts = 0;
    std::shared_ptr<View> marker = View::create();
    // Two levels down, pinned to the root's width by constraints.
    std::shared_ptr<View> deep = View::create();
    // Holds deep's width as seen inside viewDidLayoutSubviews, to show whether constraint layout
    // had already run below the root.
    double deepWidthSeen = 0;

protected:
    explicit HookedController(std::function<std::shared_ptr<View>()> makeRoot)
        : m_makeRoot(std::move(makeRoot))
    {
    }
    // An empty factory is the "Default" case and falls back to the base loadView.
    void loadView() override
    {
        if (m_makeRoot)
            setView(m_makeRoot());
        else
            ViewController::loadView();
    }
    void viewDidLoad() override
    {
        view()->addSubview(marker);
        auto holder = View::create();
        // Not pinned to their frames, so the constraints below decide where they go.
        holder->setPinnedToFrame(false);
        deep->setPinnedToFrame(false);
        view()->addSubview(holder);
        holder->addSubview(deep);
        // The holder spans the root's width at 10 points tall and deep fills the holder, so deep's
        // width equals the root's width.
        LayoutConstraint::activate({
            holder->leadingAnchor().equalTo(view()->leadingAnchor()),
            holder->trailingAnchor().equalTo(view()->trailingAnchor()),
            holder->topAnchor().equalTo(view()->topAnchor()),
            holder->heightAnchor().equalToConstant(10),
            deep->leadingAnchor().equalTo(holder->leadingAnchor()),
            deep->trailingAnchor().equalTo(holder->trailingAnchor()),
            deep->topAnchor().equalTo(holder->topAnchor()),
            deep->bottomAnchor().equalTo(holder->bottomAnchor()),
        });
    }
    void viewWillLayoutSubviews() override { ++willLayouts; }
    void viewDidLayoutSubviews() override
    {
        ++didLayouts;
        // Half the root's width: 195 from a 390-wide root, and 150 after the resize to 300.
        marker->setFrame(Rect(0, 0, view()->bounds().width() / 2, 10));
        // Read inside the hook, so the value shows whether the constraints had already sized deep.
        deepWidthSeen = deep->bounds().width();
    }

private:
    std::function<std::shared_ptr<View>()> m_makeRoot;
};

struct RootKind {
    const char* name;
    std::function<std::shared_ptr<View>()> make;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const RootKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class LayoutHooksTest : public testing::TestWithParam<RootKind> { };

TEST_P(LayoutHooksTest, RunForTheRootViewWhateverItsClassAndFollowEveryResize)
{
    auto screen = HookedController::create(GetParam().make);
    auto driver = launchWith([&] { return screen; });
    driver->settle();
    EXPECT_GT(screen->willLayouts, 0);
    // Every will-layout is paired with a did-layout.
    EXPECT_EQ(screen->didLayouts, screen->willLayouts);
    EXPECT_EQ(screen->marker->frame().width(), 195);

    driver->window()->resize({ 300, 600 });
    driver->settle();
    EXPECT_EQ(screen->marker->frame().width(), 150) << "the rule ran after the resize";
    EXPECT_EQ(screen->deepWidthSeen, 300) << "the views below had their new frames when it ran";

    // A view the controller no longer owns stops reporting to it.
    const auto old = screen->view();
    const int before = screen->didLayouts;
    auto replacement = View::create();
    screen->setView(replacement);
    old->setNeedsLayout();
    old->layoutIfNeeded();
    EXPECT_EQ(screen->didLayouts, before);
}

// The name generator gives the instances the names Default, PlainView and Label.
INSTANTIATE_TEST_SUITE_P(Roots, LayoutHooksTest,
    testing::Values(RootKind { "Default", nullptr }, RootKind { "PlainView", [] { return View::create(); } },
        RootKind { "Label", [] { return std::static_pointer_cast<View>(Label::create()); } }),
    [](const testing::TestParamInfo<RootKind>& info) { return std::string(info.param.name); });

} // namespace
