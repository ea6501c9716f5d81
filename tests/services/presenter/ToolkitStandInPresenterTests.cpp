#include "platform/controllers/AlertController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "services/AdSizeDelegate.h"
#include "services/BannerAd.h"
#include "services/BannerView.h"
#include "services/MessageComposer.h"
#include "services/StandInAdNetwork.h"
#include "services/StandInSheetViewController.h"
#include "services/ToolkitStandInPresenter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingUrlOpener.h"

#include <gtest/gtest.h>
#include <optional>

using namespace velomi;

namespace {

// Title and message are fixed so the tests can compare them; marksTestAd is off unless asked for.
StandInSheet makeSheet(StandInSheet::Kind kind, QStringList actions, bool marksTestAd = false)
{
    StandInSheet sheet;
    sheet.kind = kind;
    sheet.title = QStringLiteral("A title");
    sheet.message = QStringLiteral("A message that explains what the buttons do.");
    sheet.actions = std::move(actions);
    sheet.marksTestAd = marksTestAd;
    return sheet;
}

QString actionIdentifier(int index)
{
    // Button identifiers are the prefix followed by the button's index, so 0 is the sheet's first
    // action.
    return QString::fromLatin1(StandInSheetViewController::kActionIdentifierPrefix) + QString::number(index);
}

// A window whose root is a tab bar controller with two plain tabs.
class PresenterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The root is built inside the launch callback and gets the two tabs without animation.
        driver.launch(WindowApplicationDelegate::create([this] {
            tabs->setViewControllers({ first, second }, Animated::No);
            return tabs;
        }));
        presenter = ToolkitStandInPresenter::create();
    }

    // Presents and records the answer together with what was on screen when it came.
    bool present(const StandInSheet& sheet, const PresentingScreen& over = nullptr)
    {
        // answers and presentedWhenAnswered grow together, one entry for each callback.
        return presenter->present(sheet, over, [this](int index) {
            answers.push_back(index);
            presentedWhenAnswered.push_back(driver.presentedViewController());
        });
    }

    UITestDriver driver;
    std::shared_ptr<TabBarController> tabs = TabBarController::create();
    std::shared_ptr<ViewController> first = ViewController::create();
    std::shared_ptr<ViewController> second = ViewController::create();
    std::shared_ptr<ToolkitStandInPresenter> presenter;
    std::vector<int> answers;
    std::vector<std::shared_ptr<ViewController>> presentedWhenAnswered;
};

TEST_F(PresenterTest, APageSheetShowsItsTextsAndReportsTheTappedButtonAfterItHasGone)
{
    ASSERT_TRUE(present(makeSheet(StandInSheet::Kind::MessageComposer, { "Send", "Cancel" })));
    // settle lets the presentation finish before the views are looked up.
    driver.settle();
    ASSERT_TRUE(driver.exists(StandInSheetViewController::kIdentifier));
    EXPECT_EQ(UITestDriver::text(*driver.find(StandInSheetViewController::kTitleIdentifier)), "A title");
    EXPECT_EQ(UITestDriver::text(*driver.find(actionIdentifier(0))), "Send");
    EXPECT_EQ(UITestDriver::text(*driver.find(actionIdentifier(1))), "Cancel");
    EXPECT_FALSE(driver.exists(StandInSheetViewController::kTestAdMarkIdentifier));

    // A small sheet: it leaves the screen above it visible, and the user cannot drag it away.
    auto sheetView = driver.find(StandInSheetViewController::kIdentifier);
    // Converting to a null view gives window coordinates.
    const Rect onScreen = sheetView->convert(sheetView->bounds(), nullptr);
    // The sheet's top lies below the first third of the window, so the screen above it shows; its
    // bottom stays within the window, with half a point allowed for rounding.
    EXPECT_GT(onScreen.minY(), driver.window()->bounds().height() / 3);
    EXPECT_LE(onScreen.maxY(), driver.window()->bounds().height() + 0.5);
    // A downward swipe starting just inside the sheet's top must neither close it nor answer.
    driver.swipe(Point { 195, onScreen.minY() + 10 }, Point { 195, 840 });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(driver.exists(StandInSheetViewController::kIdentifier));

    ASSERT_TRUE(driver.tap(actionIdentifier(1)));
    ASSERT_EQ(answers, std::vector<int> { 1 });
    // Nothing was presented when the callback ran, so the answer came after the sheet was
    // dismissed.
    EXPECT_EQ(presentedWhenAnswered.front(), nullptr);
    EXPECT_FALSE(driver.exists(StandInSheetViewController::kIdentifier));
}

TEST_F(PresenterTest, AlertsKeepTheButtonOrderAndEscapeAnswersOnlyWithACancelButton)
{
    struct Case {
        StandInSheet::Kind kind;
        AlertControllerStyle style;
        std::optional<int> escapeAnswer;
    };
    // For the rating alert and the share sheet, Escape answers with index 2, the last button; the
    // tracking prompt gets no Escape answer and stays up.
    const Case cases[] = {
        { StandInSheet::Kind::RatingAlert, AlertControllerStyle::Alert, 2 },
        { StandInSheet::Kind::ShareSheet, AlertControllerStyle::ActionSheet, 2 },
        { StandInSheet::Kind::TrackingPrompt, AlertControllerStyle::Alert, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        answers.clear();
        ASSERT_TRUE(present(makeSheet(c.kind, { "One", "Two", "Three" })));
        driver.settle();
        auto alert = std::dynamic_pointer_cast<AlertController>(driver.presentedViewController());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->preferredStyle(), c.style);
        EXPECT_EQ(alert->alertTitle(), std::optional<QString>("A title"));
        ASSERT_EQ(alert->actions().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(alert->actions()[i]->title(), (QStringList { "One", "Two", "Three" }).at(i));

        driver.pressKey(Qt::Key_Escape);
        if (c.escapeAnswer) {
            EXPECT_EQ(answers, std::vector<int> { *c.escapeAnswer });
            EXPECT_FALSE(driver.presentedViewController());
            continue;
        }
        EXPECT_TRUE(answers.empty());
        // When Escape gives no answer, the middle button is triggered directly; settle is needed
        // because the answer follows the dismissal.
        alert->triggerAction(alert->actions()[1]);
        driver.settle();
        EXPECT_EQ(answers, std::vector<int> { 1 });
        EXPECT_FALSE(driver.presentedViewController());
    }
}

// Each sheet arrives with keyboard focus on its first button, so Return chooses it; Escape works
// its Cancel, Done or Close button, and leaves up the ones that want an answer.
TEST_F(PresenterTest, SheetsTakeTheKeyboardAndEscapeWorksTheirClosingButton)
{
    struct Case {
        StandInSheet::Kind kind;
        QStringList actions;
        std::optional<int> escapeAnswer;
    };
    const Case cases[] = {
        { StandInSheet::Kind::MessageComposer, { "Send", "Cancel" }, 1 },
        { StandInSheet::Kind::MailComposer, { "Send", "Cancel" }, 1 },
        { StandInSheet::Kind::Interstitial, { "Close" }, 0 },
        { StandInSheet::Kind::StoreProduct, { "View in Store", "Done" }, 1 },
        { StandInSheet::Kind::TrackingSettings, { "Allow", "Ask App Not to Track", "Done" }, 2 },
        { StandInSheet::Kind::ConsentForm, { "Consent", "Do not consent" }, std::nullopt },
        { StandInSheet::Kind::TrackingPrompt, { "Ask App Not to Track", "Allow" }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Each kind is presented twice, once answered with Escape and once with Return.
        for (const int key : { int(Qt::Key_Escape), int(Qt::Key_Return) }) {
            answers.clear();
            ASSERT_TRUE(present(makeSheet(c.kind, c.actions)));
            driver.settle();
            const auto focused = driver.focusedView();
            ASSERT_NE(focused, nullptr);
            // The focused button is named by its accessibility label, or by its text when the
            // label is empty.
            EXPECT_EQ(focused->accessibilityLabel().isEmpty() ? UITestDriver::text(*focused)
                                                              : focused->accessibilityLabel(),
                c.actions.front());
            driver.pressKey(key);
            driver.settle();
            if (key == Qt::Key_Return) {
                EXPECT_EQ(answers, std::vector<int> { 0 });
            } else if (c.escapeAnswer) {
                EXPECT_EQ(answers, std::vector<int> { *c.escapeAnswer });
            } else {
                // The sheet wants an answer, so it stays up after Escape, and Return is pressed to
                // clear it before the next round.
                EXPECT_TRUE(answers.empty());
                ASSERT_NE(driver.presentedViewController(), nullptr);
                driver.pressKey(Qt::Key_Return);
                driver.settle();
            }
            // Every path ends with nothing presented.
            EXPECT_FALSE(driver.presentedViewController());
        }
    }
}

// Two buttons share a row only when both titles show whole; otherwise they stack, full width.
TEST_F(PresenterTest, PromptButtonsThatDoNotFitSideBySideStack)
{
    struct Case {
        QStringList actions;
        bool sideBySide;
    };
    // The long title cannot show whole beside its partner, so that pair must stack.
    const Case cases[] = {
        { { "Ask App Not to Track", "Allow" }, false },
        { { "Later", "OK" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.join(" | ").toStdString());
        answers.clear();
        ASSERT_TRUE(present(makeSheet(StandInSheet::Kind::TrackingPrompt, c.actions)));
        driver.settle();
        const auto first = driver.findByLabel(c.actions[0]);
        const auto second = driver.findByLabel(c.actions[1]);
        ASSERT_TRUE(first && second);
        const Rect a = first->convert(first->bounds(), nullptr);
        const Rect b = second->convert(second->bounds(), nullptr);
        if (c.sideBySide) {
            // Side by side means the same y, with the first ending where the second begins, within
            // half a point.
            EXPECT_EQ(a.y(), b.y());
            EXPECT_LE(a.maxX(), b.minX() + 0.5);
        } else {
            // Stacked means the second lies below the first, with the same x and width.
            EXPECT_GE(b.minY(), a.maxY() - 0.5);
            EXPECT_EQ(a.width(), b.width());
            EXPECT_EQ(a.x(), b.x());
        }
        // Return chooses the first button in either layout and clears the prompt before the next
        // case.
        driver.pressKey(Qt::Key_Return);
        driver.settle();
        EXPECT_EQ(answers, std::vector<int> { 0 });
    }
}

TEST_F(PresenterTest, AnInterstitialCoversTheWindowAndIsMarkedAsATestAd)
{
    ASSERT_TRUE(present(makeSheet(StandInSheet::Kind::Interstitial, { "Close" }, true)));
    driver.settle();
    auto sheetView = driver.find(StandInSheetViewController::kIdentifier);
    ASSERT_TRUE(sheetView);
    // The interstitial's frame in window coordinates is exactly the window's bounds.
    EXPECT_EQ(sheetView->convert(sheetView->bounds(), nullptr), driver.window()->bounds());
    auto mark = driver.find(StandInSheetViewController::kTestAdMarkIdentifier);
    ASSERT_TRUE(mark);
    EXPECT_EQ(UITestDriver::text(*mark), "Test Ad");
    driver.tap(actionIdentifier(0));
    EXPECT_EQ(answers, std::vector<int> { 0 });
}

TEST_F(PresenterTest, ItPresentsOverTheNamedScreenAndFailsWithoutCallingBack)
{
    const auto sheet = makeSheet(StandInSheet::Kind::StoreProduct, { "Open", "Done" });

    // A screen in no window.
    auto stray = ViewController::create();
    // A screen in no window cannot present: present returns false, and the final answer count
    // shows the callback never ran.
    EXPECT_FALSE(present(sheet, stray));

    // A child of the root: the root presents for it.
    ASSERT_TRUE(present(sheet, PresentingScreen(second)));
    driver.settle();
    // The sheet shown for second is reachable from second itself.
    EXPECT_EQ(second->presentedViewController(), driver.presentedViewController());

    // Already presenting: the new one waits its turn, and the sheet that is up stays.
    auto up = driver.presentedViewController();
    // While a sheet is up, present still returns true and queues the new sheet.
    ASSERT_TRUE(present(sheet, PresentingScreen(second)));
    driver.settle();
    EXPECT_EQ(driver.presentedViewController(), up);
    EXPECT_FALSE(up->presentedViewController());

    // With no screen named, the top-most one presents: the sheet that is up.
    ASSERT_TRUE(present(makeSheet(StandInSheet::Kind::MailComposer, { "Send", "Cancel" })));
    driver.settle();
    auto top = driver.presentedViewController();
    // The new sheet is presented by the sheet that is already up, not by the root.
    EXPECT_EQ(top->presentingViewController(), up);
    driver.tap(actionIdentifier(1));
    EXPECT_EQ(driver.presentedViewController(), up);
    driver.tap(actionIdentifier(0));
    // Cancel on the top sheet answered 1 and left the earlier sheet up; Send on that sheet
    // answered 0.
    EXPECT_EQ(answers, (std::vector<int> { 1, 0 }));
    // The one that waited shows once the way is clear.
    driver.settle();
    ASSERT_TRUE(driver.presentedViewController());
    driver.tap(actionIdentifier(1));
    EXPECT_EQ(answers, (std::vector<int> { 1, 0, 1 }));
    EXPECT_FALSE(driver.presentedViewController());

    // Without a window nothing is shown.
    driver.window()->close();
    driver.settle();
    // After the window closes, present fails, and the count stays at 3, so neither failed call
    // called back.
    EXPECT_FALSE(present(sheet));
    EXPECT_EQ(answers.size(), 3u);
}

class RecordingComposerDelegate : public MessageComposerDelegate {
public:
    void messageComposerDidFinish(MessageComposer&, MessageComposeResult result) override
    {
        // One result for each time the composer reports that it has finished.
        results.push_back(result);
    }
    std::vector<MessageComposeResult> results;
};

TEST_F(PresenterTest, AStandInThroughTheToolkitPresenterHearsTheUsersButton)
{
    // The opener says yes only to sms links.
    auto opener = std::make_shared<RecordingUrlOpener>(QSet<QString> { "sms" });
    auto delegate = std::make_shared<RecordingComposerDelegate>();
    auto composer = MessageComposer::create(presenter, opener);
    composer->setRecipients({ "4915112345678" });
    composer->setBody("Hi");
    composer->setDelegate(delegate);

    // The composer's own present goes through the toolkit presenter over the first tab.
    ASSERT_TRUE(composer->present(PresentingScreen(first)));
    driver.settle();
    ASSERT_EQ(UITestDriver::text(*driver.find(actionIdentifier(0))), MessageComposer::kSendAction);
    ASSERT_TRUE(driver.tap(actionIdentifier(0)));
    // Tapping Send reports Sent exactly once and leaves nothing presented.
    EXPECT_EQ(delegate->results, std::vector<MessageComposeResult> { MessageComposeResult::Sent });
    EXPECT_FALSE(driver.presentedViewController());
}

class RecordingSizeDelegate : public AdSizeDelegate {
public:
    void adSizeWillChange(BannerAd& banner, AdSize size) override
    {
        // The banner's current size is read inside the callback, so the pair shows the old size
        // next to the new one, which means the callback runs before the change takes effect.
        changes.push_back({ banner.adSize(), size });
    }
    std::vector<std::pair<AdSize, AdSize>> changes;
};

TEST(BannerView, ShowsATestAdPlaceholderAtItsAdSize)
{
    // The placeholder is drawn at the ad size, 390 by 61.
    auto view = BannerView::create(AdSize { 390, 61 }, std::make_shared<StandInAdNetwork>());
    EXPECT_EQ(view->intrinsicContentSize(), (LayoutSize { 390, 61 }));
    view->layoutIfNeeded();
    // The placeholder is taken to be the first subview; its identifier is checked before its text
    // is trusted.
    auto placeholder = std::static_pointer_cast<Label>(view->subviews().front());
    ASSERT_EQ(placeholder->accessibilityIdentifier(), BannerView::kPlaceholderIdentifier);
    EXPECT_TRUE(UITestDriver::text(*placeholder).startsWith("Test Ad"))
        << UITestDriver::text(*placeholder).toStdString();

    auto sizes = std::make_shared<RecordingSizeDelegate>();
    view->banner()->setAdSizeDelegate(sizes);
    // One size change reaches the delegate, the intrinsic size follows it, and the placeholder
    // text mentions the new width.
    view->setAdSize(AdSize { 320, 50 });
    ASSERT_EQ(sizes->changes.size(), 1u);
    EXPECT_EQ(sizes->changes.front().first, (AdSize { 390, 61 }));
    EXPECT_EQ(sizes->changes.front().second, (AdSize { 320, 50 }));
    EXPECT_EQ(view->intrinsicContentSize(), (LayoutSize { 320, 50 }));
    EXPECT_TRUE(UITestDriver::text(*placeholder).contains("320"))
        << UITestDriver::text(*placeholder).toStdString();
}

} // namespace
