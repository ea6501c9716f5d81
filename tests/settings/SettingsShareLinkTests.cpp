/*
 * Checks, with a fresh harness for each case, that tapping the share cell presents exactly one
 * sheet. The sheet's message must be the shareText of the Play link when that link is http or
 * https, and of an empty text otherwise. One log line is expected for each refused link.
 */
#include "SettingsHarness.h"
#include "platform/foundation/SystemLog.h"
#include "settings/SettingsTexts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

// The store links come from the configuration server and travel on to whoever receives the text.
TEST(SettingsShareLinks, OnlyWebLinksGoIntoTheShareText)
{
    struct Case {
        const char* link;
        const char* shared; // what the text carries
        int logLines;
    };
    // An empty link is shared as empty but, unlike the refused schemes, logs nothing.
    const Case cases[] = {
        { "https://play.example/p", "https://play.example/p", 0 },
        { "http://play.example/p", "http://play.example/p", 0 },
        { "javascript:alert(document.cookie)", "", 1 },
        { "file:///home/user/.ssh/id_rsa", "", 1 },
        { "", "", 0 },
    };
    for (const auto& c : cases) {
        SettingsSetup setup;
        setup.playLink = QString::fromLatin1(c.link);
        setup.appStoreLink = QStringLiteral("https://apps.example/a");
        SettingsHarness harness(setup);
        SystemLogCapture log;
        ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.shareAppCell"))) << c.link;
        ASSERT_EQ(harness.presenter->shown.size(), 1u) << c.link;
        // The expected message also goes through shareText, so the check pins which link was
        // passed in rather than the translated wording.
        EXPECT_EQ(harness.presenter->shown.front().sheet.message,
            shareText(QString::fromLatin1(c.shared), setup.appStoreLink))
            << c.link;
        EXPECT_EQ(log.lines().size(), c.logLines) << c.link;
    }
}
