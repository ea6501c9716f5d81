/*
 * Tests ShareSheet, which offers ways to pass a text on, runs the chosen one, and reports once
 * through its completion. The report carries the activity (none on cancel) and whether it
 * completed. Copy is always offered, and Mail only while the URL opener can open mailto URLs.
 * Presenting goes through the presenter, whose answer picks the activity.
 */
#include "services/MailComposer.h"
#include "services/ShareSheet.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

struct Finished {
    std::optional<ShareSheet::Activity> activity;
    bool completed = false;
    int calls = 0;
};

class ShareSheetTest : public velomi::testing::ServicesTest {
protected:
    // The completion writes into finished by reference, so finished must outlive the sheet; each
    // test declares it before the sheet.
    std::shared_ptr<ShareSheet> makeSheet(const QString& text, Finished& finished)
    {
        auto sheet
            = ShareSheet::create(text, std::make_shared<ComposerSupport>(urlOpener), presenter, urlOpener);
        sheet->setCompletion([&finished](std::optional<ShareSheet::Activity> activity, bool completed) {
            finished.activity = activity;
            finished.completed = completed;
            ++finished.calls;
        });
        return sheet;
    }
};

} // namespace

TEST_F(ShareSheetTest, OffersCopyAndMailWhenTheDesktopCanMail)
{
    Finished finished;
    auto sheet = makeSheet("Try Velomi", finished);
    // activities is worked out on each call, so making mailto openable after creation adds Mail.
    EXPECT_EQ(sheet->activities(), QList<ShareSheet::Activity> { ShareSheet::Activity::Copy });
    urlOpener->setOpenableSchemes({ "mailto" });
    EXPECT_EQ(sheet->activities(),
        (QList<ShareSheet::Activity> { ShareSheet::Activity::Copy, ShareSheet::Activity::Mail }));

    ASSERT_TRUE(sheet->present(nullptr));
    EXPECT_EQ(presenter->lastSheet().actions,
        (QStringList { ShareSheet::kCopyAction, ShareSheet::kMailAction, ShareSheet::kCancelAction }));
    EXPECT_EQ(presenter->lastSheet().message, QString("Try Velomi"));
    presenter->answer(ShareSheet::kMailAction);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.activity, ShareSheet::Activity::Mail);
    EXPECT_TRUE(finished.completed);
    // The text becomes a percent-encoded body: "Try Velomi" gives body=Try%20Velomi.
    EXPECT_EQ(urlOpener->openedUrls(), QList<QUrl> { QUrl("mailto:?body=Try%20Velomi") });
}

TEST_F(ShareSheetTest, CopyPutsTheTextOnTheClipboardAndCancelCompletesNothing)
{
    Finished copied;
    auto sheet = makeSheet("Share text ✓ https://a.example", copied);
    sheet->perform(ShareSheet::Activity::Copy);
    // After Copy has completed, the Mail perform neither calls the completion again nor opens a
    // URL.
    sheet->perform(ShareSheet::Activity::Mail);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Share text ✓ https://a.example"));
    EXPECT_EQ(copied.calls, 1);
    EXPECT_EQ(copied.activity, ShareSheet::Activity::Copy);
    EXPECT_TRUE(urlOpener->openedUrls().isEmpty());

    Finished cancelled;
    auto other = makeSheet("x", cancelled);
    ASSERT_TRUE(other->present(nullptr));
    // Cancel still calls the completion once, with no activity and completed false.
    presenter->answer(ShareSheet::kCancelAction);
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_FALSE(cancelled.activity);
    EXPECT_FALSE(cancelled.completed);
}
