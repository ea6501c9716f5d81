/*
 * Tests that the announcement card's primary button opens only http and https links that have a
 * host. Each case launches a fresh harness whose recording opener reports that it can open several
 * other schemes, so a refusal must come from the card's own check; the test taps the button and
 * reads the links opened, the stored seen id and the captured system log.
 */
#include "AnnouncementHarness.h"
#include "kit/GradientButton.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The announcement's link is the configuration server's choice: only a web link may reach the
// desktop, whatever handler the desktop has for the rest.
TEST(StartupAnnouncementLink, OnlyWebLinksAreOpened)
{
    struct Case {
        const char* link;
        const char* refusedScheme; // nullptr: opened
    };
    const Case cases[] = {
        { "https://example.org/news", nullptr },
        { "http://example.org/news", nullptr },
        { "HTTPS://EXAMPLE.ORG/", nullptr },
        { "javascript:alert(1)", "javascript" },
        { "file:///etc/passwd", "file" },
        { "ftp://example.org/x", "ftp" },
        { "whatsapp://send?phone=1", "whatsapp" },
        { "data:text/html,hi", "data" },
        { "https:///no-host", "https" },
    };
    for (const auto& c : cases) {
        AnnouncementHarness harness;
        harness.launch();
        // These schemes are made openable on purpose, so an unrefused link would reach the
        // recorder.
        harness.opener->setOpenableSchemes({ "javascript", "file", "ftp", "whatsapp", "data" });
        harness.config->strings.insert(kAnnouncementKey,
            QStringLiteral(R"({"enabled": true, "id": "x", "primaryButton": {"default": "Go"},)"
                           R"( "primaryURL": "%1"})")
                .arg(QLatin1String(c.link)));
        harness.check();
        const auto card = harness.card();
        ASSERT_TRUE(card && card->primaryButton) << c.link;
        // The capture starts just before the tap, so lines logged during launch and the check are
        // not counted.
        SystemLogCapture log;
        ASSERT_TRUE(harness.driver->tap(card->primaryButton)) << c.link;
        if (!c.refusedScheme) {
            // Exactly one link recorded and nothing logged for an accepted link.
            EXPECT_EQ(harness.openedLinks().size(), 1) << c.link;
            EXPECT_TRUE(log.lines().isEmpty()) << c.link;
            continue;
        }
        EXPECT_TRUE(harness.openedLinks().isEmpty()) << c.link;
        // A refused link must also leave the card's id unstored.
        EXPECT_EQ(harness.seenID(), std::nullopt) << c.link;
        // Exactly one log line, naming the refused scheme in quotes.
        EXPECT_EQ(log.lines(),
            QStringList { QStringLiteral("Refused to open a link from outside the app with the scheme \"%1\"")
                              .arg(QLatin1String(c.refusedScheme)) })
            << c.link;
    }
}

} // namespace
} // namespace velomi::test
