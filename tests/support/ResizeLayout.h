#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velomi::test {

// What a person sees of a screen's layout: every shown view that has a name (an identifier, else
// its label), with its frame in the window, and how far each scroll view is inset.
struct Placed {
    Rect frame;
    EdgeInsets insets;
};
using Layout = QMap<QString, QList<Placed>>;

inline Layout layoutOf(UITestDriver& driver)
{
    Layout layout;
    const auto window = driver.window();
    window->layoutIfNeeded();
    std::function<void(View&)> visit = [&](View& view) {
        if (view.isHidden() || view.alpha() < 0.01)
            return;
        QString name = view.accessibilityIdentifier();
        if (name.isEmpty())
            name = view.accessibilityLabel();
        if (!name.isEmpty()) {
            EdgeInsets insets;
            if (const auto* scroll = dynamic_cast<ScrollView*>(&view))
                insets = scroll->adjustedContentInset();
            layout[name].append({ view.convert(view.bounds(), nullptr), insets });
        }
        for (const auto& child : view.subviews())
            visit(*child);
    };
    visit(*window);
    // Views of one name (reused rows) in screen order, not in the order the table took them.
    for (auto& placed : layout)
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.frame.y() != b.frame.y() ? a.frame.y() < b.frame.y() : a.frame.x() < b.frame.x();
        });
    return layout;
}

inline bool near(double a, double b)
{
    return std::abs(a - b) <= 0.5;
}

inline bool same(const Placed& a, const Placed& b)
{
    return near(a.frame.x(), b.frame.x()) && near(a.frame.y(), b.frame.y())
        && near(a.frame.width(), b.frame.width()) && near(a.frame.height(), b.frame.height())
        && near(a.insets.top, b.insets.top) && near(a.insets.bottom, b.insets.bottom)
        && near(a.insets.left, b.insets.left) && near(a.insets.right, b.insets.right);
}

inline std::string describe(const Placed& p)
{
    return QStringLiteral("(%1, %2, %3 x %4; inset bottom %5)")
        .arg(p.frame.x())
        .arg(p.frame.y())
        .arg(p.frame.width())
        .arg(p.frame.height())
        .arg(p.insets.bottom)
        .toStdString();
}

// Fails the running test where `resized` differs from `expected` (the same screen built at the
// size `resized` was resized to).
inline void expectSameLayout(const Layout& resized, const Layout& expected)
{
    EXPECT_EQ(resized.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QList<Placed> got = resized.value(it.key());
        if (got.size() != it.value().size()) {
            ADD_FAILURE() << it.key().toStdString() << ": " << got.size() << " shown, " << it.value().size()
                          << " when built at this size";
            continue;
        }
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_TRUE(same(got[i], it.value()[i]))
                << it.key().toStdString() << " #" << i << ": " << describe(got[i]) << " after the resize, "
                << describe(it.value()[i]) << " when built at this size";
    }
}

// Window sizes every screen is resized to: narrower and shorter, wider, shorter only, larger.
inline const Size kResizeSizes[] = { { 360, 568 }, { 520, 640 }, { 390, 560 }, { 430, 932 } };

// The window size a screen is built at when a test names none.
inline constexpr Size kUsualWindowSize { 390, 844 };

// Settles the screen, resizes its window to `resizeTo` when given, and reads its layout.
inline Layout layoutAfterResize(UITestDriver& driver, std::optional<Size> resizeTo)
{
    driver.settle();
    if (resizeTo) {
        driver.window()->resize(*resizeTo);
        driver.settle();
    }
    return layoutOf(driver);
}

// For every size of kResizeSizes, the stop `name` reached at the usual size and then resized must
// lay out as the same stop reached in a window built at that size. `layoutAt(builtAt, resizeTo)`
// builds the screen at `builtAt`, brings it to the stop and returns layoutAfterResize(…, resizeTo).
inline void expectResizesLikeFreshBuilds(
    const QString& name, const std::function<Layout(Size builtAt, std::optional<Size> resizeTo)>& layoutAt)
{
    for (const Size size : kResizeSizes) {
        SCOPED_TRACE(
            QStringLiteral("%1 at %2 x %3").arg(name).arg(size.width).arg(size.height).toStdString());
        const Layout resized = layoutAt(kUsualWindowSize, size);
        expectSameLayout(resized, layoutAt(size, std::nullopt));
    }
}

// The smallest window, and the sizes a window grows to from it.
inline constexpr Size kSmallestWindowSize { 360, 560 };
inline const Size kGrownSizes[] = { { 390, 844 }, { 1280, 1024 } };

// Every scroll view that can scroll, front-most last, as the wheel reaches them.
inline std::vector<std::shared_ptr<ScrollView>> scrollViewsOf(UITestDriver& driver)
{
    std::vector<std::shared_ptr<ScrollView>> found;
    const auto window = driver.window();
    window->layoutIfNeeded();
    std::function<void(const std::shared_ptr<View>&)> visit = [&](const std::shared_ptr<View>& view) {
        if (view->isHidden() || view->alpha() < 0.01)
            return;
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && scroll->isScrollEnabled())
            found.push_back(scroll);
        for (const auto& child : view->subviews())
            visit(child);
    };
    visit(window);
    return found;
}

// Wheels every scroll view of the screen as far as it goes (`down`: to the bottom, else to the top).
inline void wheelEveryScrollView(UITestDriver& driver, bool down)
{
    for (const auto& scroll : scrollViewsOf(driver)) {
        const double distance = scroll->maximumContentOffset().y - scroll->minimumContentOffset().y;
        if (distance > 0.5)
            driver.scroll(scroll, down ? distance + 100 : -(distance + 100));
    }
    driver.settle();
}

// A screen reached in the smallest window, scrolled to the bottom and then grown, must lay out as
// the same screen built at the grown size. What still scrolls at the grown size may keep its
// place, so it is wheeled back to the top before the layouts are compared; what fits must have
// come back by itself. `layoutAt(builtAt, read)` builds the screen at `builtAt`, brings it to the
// stop and returns read(driver).
inline void expectGrowsLikeFreshBuilds(const QString& name,
    const std::function<Layout(Size builtAt, const std::function<Layout(UITestDriver&)>& read)>& layoutAt)
{
    for (const Size size : kGrownSizes) {
        SCOPED_TRACE(
            QStringLiteral("%1 grown to %2 x %3").arg(name).arg(size.width).arg(size.height).toStdString());
        const Layout grown = layoutAt(kSmallestWindowSize, [size](UITestDriver& driver) {
            driver.settle();
            wheelEveryScrollView(driver, true);
            driver.window()->resize(size);
            driver.settle();
            wheelEveryScrollView(driver, false);
            return layoutOf(driver);
        });
        const Layout fresh = layoutAt(size, [](UITestDriver& driver) {
            driver.settle();
            wheelEveryScrollView(driver, false);
            return layoutOf(driver);
        });
        expectSameLayout(grown, fresh);
    }
}

} // namespace velomi::test
