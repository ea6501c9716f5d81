/*
 * Checks the update-notice rule against a table of launch situations. Each row gives whether the
 * app was opened before, the recorded installed version, the version the notice was last answered
 * for and the running version, with the expected isDue and shouldShow results. The rows show
 * versions compared part by part as numbers, so 1.9 comes before 1.10 and 2.0 before 2.0.1, while
 * lastSeen holds the notice back only when its text matches the current version exactly.
 */
#include "send/UpdateNoticeRule.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(UpdateNoticeRule, DecisionTable)
{
    const std::optional<QString> none;
    // In every row a notice that is not due is not shown either, so shouldShow can only narrow
    // what isDue allows.
    const struct {
        const char* situation;
        bool hadOpenedBefore;
        std::optional<QString> installed;
        std::optional<QString> lastSeen;
        QString current;
        bool due;
        bool shows;
    } cases[] = {
        { "fresh install", false, none, none, "3.1", false, false },
        { "update from a version that kept only the open counter", true, none, none, "3.1", true, true },
        { "same version again", true, "3.1", none, "3.1", false, false },
        { "same version again, answered", true, "3.1", "3.1", "3.1", false, false },
        { "update 1.9 to 1.10", true, "1.9", none, "1.10", true, true },
        { "downgrade 3.1 to 3.0", true, "3.1", "3.0", "3.0", false, false },
        { "update back to an answered version", true, "3.0", "3.1", "3.1", true, false },
        { "answered for an older version", true, "3.0", "3.0", "3.1", true, true },
        // The counter is not consulted once a version was recorded.
        { "recorded version without the counter", false, "3.0", none, "3.1", true, true },
        { "2.0 to 2.0.1", true, "2.0", none, "2.0.1", true, true },
        { "9.9 to 10.0", true, "9.9", none, "10.0", true, true },
        { "10.0 to 9.9", true, "10.0", none, "9.9", false, false },
        // Equal by value is not greater.
        { "3.01 after 3.1", true, "3.1", none, "3.01", false, false },
        // lastSeen is compared as text, not numerically.
        { "answered as 3.10, now 3.10.0", true, "3.9", "3.10", "3.10.0", true, true },
    };
    // Both functions are checked for each row, and the situation text names the failing row in the
    // test output.
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateNoticeRule::isDue(c.hadOpenedBefore, c.installed, c.current), c.due) << c.situation;
        EXPECT_EQ(
            UpdateNoticeRule::shouldShow(c.hadOpenedBefore, c.installed, c.lastSeen, c.current), c.shows)
            << c.situation;
    }
}

} // namespace
} // namespace velomi
