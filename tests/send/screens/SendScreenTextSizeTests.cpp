#include "SendScreenHarness.h"
#include "platform/accessibility/DesktopSettings.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

class SendScreenTextSizeTest : public ::testing::Test {
protected:
    // The app follows the desktop into its context's settings, as main has it do.
    void SetUp() override { DesktopSettings::follow(harness.driver->context().accessibility); }
    void TearDown() override { DesktopSettings::follow(nullptr); }

    // As the desktop reports a new text scaling factor through the Settings portal.
    static void desktopTextScaling(double factor)
    {
        DesktopSettings::apply(
            QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), factor);
    }

    SendScreenHarness harness;
};

TEST_F(SendScreenTextSizeTest, TheShownScreenFollowsTheDesktopAtOnce)
{
    const auto title = harness.sendScreen()->titleLabel();
    const double height = title->frame().height();
    desktopTextScaling(2.0);
    harness.driver->settle();
    EXPECT_GT(title->frame().height(), height * 1.5);
}

TEST_F(SendScreenTextSizeTest, AHiddenScreenIsLaidOutAgainWhenItReappears)
{
    const auto title = harness.sendScreen()->titleLabel();
    const double height = title->frame().height();
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Settings")));
    desktopTextScaling(2.0);
    harness.driver->settle();
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Send")));
    EXPECT_GT(title->frame().height(), height * 1.5);
}

} // namespace
} // namespace velomi::test
