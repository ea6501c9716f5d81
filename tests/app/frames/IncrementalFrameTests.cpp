// Every frame the host paints repaints only the damaged pixels; the picture must still be the
// one a full repaint makes. Each tab's screen goes through a toast, a sheet, a scroll and a
// keystroke, with frames painted in the middle of each animation, and every frame is compared.
#include "app/FloatingTabBar.h"
#include "app/TabItemView.h"
#include "kit/Toast.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/graphics/Renderer.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/tabs/ShellHarness.h"
#include "tests/support/PixelDifference.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// One frame at 60 frames a second, about 0.0167 s.
constexpr double kFrame = 1.0 / 60.0;

// Paints the host's incremental frames and compares each with a full repaint, counting the
// comparisons; on a mismatch it saves both pictures.
class FrameComparison {
public:
    explicit FrameComparison(ShellHarness& harness)
        : m_harness(harness)
    {
    }
    // The frame callback captures this, so it is cleared before the object goes, as long as a host
    // window is still there.
    ~FrameComparison()
    {
        if (auto window = m_harness.driver->window(); window && window->hostWindow())
            window->hostWindow()->setOnFramePainted({});
    }
    // Not copyable, because the callback installed on the host holds this object's address.
    FrameComparison(const FrameComparison&) = delete;
    FrameComparison& operator=(const FrameComparison&) = delete;

    // Paints the host's next frame (only its damage) and compares the window's pixels with a
    // full repaint by a fresh renderer.
    void check(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        auto window = m_harness.driver->window();
        HostWindow* host = window->hostWindow();
        ASSERT_TRUE(host);
        // The picture starts as one full repaint; from then on only damage is repainted.
        if (m_last.isNull())
            window->invalidateDamage();
        // Frames the host paints while the driver settles count as well: the picture is the
        // backing store's as the last of them left it.
        host->setOnFramePainted([this](const QImage& picture) { m_last = picture.copy(); });
        // Sent synchronously, so the host paints its next frame before sendEvent returns and the
        // callback has filled m_last.
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(host, &request);
        ASSERT_FALSE(m_last.isNull());
        const QImage incremental = m_last.convertToFormat(QImage::Format_RGB32);
        // A new renderer keeps no cached pictures, so the full repaint shares nothing with the
        // incremental one.
        Renderer fresh;
        const QImage full = fresh
                                .renderToImage(*window->layer(), window->bounds().size,
                                    host->devicePixelRatio(), Color::white())
                                .convertToFormat(QImage::Format_RGB32);
        // Same size required before counting pixels; a size difference would mean the device pixel
        // ratios differ.
        ASSERT_EQ(incremental.size(), full.size());
        ++m_checked;
        const int differing = differingPixels(incremental, full);
        EXPECT_EQ(differing, 0);
        if (differing) {
            const QString directory = QStringLiteral(VELOMI_TOUR_DIR) + QStringLiteral("/frames");
            QDir().mkpath(directory);
            // Spaces become hyphens in file names, e.g. "send toast in frame 3" saves
            // send-toast-in-frame-3-incremental.png and send-toast-in-frame-3-full.png.
            const QString name = QString(step).replace(QLatin1Char(' '), QLatin1Char('-'));
            incremental.save(directory + QStringLiteral("/%1-incremental.png").arg(name));
            full.save(directory + QStringLiteral("/%1-full.png").arg(name));
        }
    }

    // Runs the animations frame by frame, painting and comparing every few frames.
    void animate(const QString& step, double seconds, int every = 3)
    {
        // The int cast truncates: 0.4 s gives about 24 frames, compared at every third, plus one
        // more once settled.
        const int frames = int(seconds / kFrame);
        for (int frame = 1; frame <= frames; ++frame) {
            m_harness.driver->clock()->advance(kFrame);
            // Draining the main queue after each clock step lets the animations' scheduled work
            // run before the frame is painted.
            MainQueue::main().drain();
            if (frame % every == 0)
                check(QStringLiteral("%1 frame %2").arg(step).arg(frame));
        }
        // Settling finishes whatever the truncated frame count left running, so the last
        // comparison shows the resting state.
        m_harness.driver->settle();
        check(step + QStringLiteral(" settled"));
    }

    [[nodiscard]] int checked() const { return m_checked; }

private:
    ShellHarness& m_harness;
    QImage m_last;
    int m_checked = 0;
};

// Depth-first in subview order; a hidden view and everything under it are skipped, and a view that
// is itself a ScrollView is returned at once.
std::shared_ptr<ScrollView> firstScrollView(const std::shared_ptr<View>& view)
{
    if (!view || view->isHidden())
        return nullptr;
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view))
        return scroll;
    for (const auto& subview : view->subviews())
        if (auto found = firstScrollView(subview))
            return found;
    return nullptr;
}

std::shared_ptr<ViewController> makeSheet()
{
    auto sheet = ViewController::create();
    sheet->view()->setBackgroundColor(Color::white());
    auto label = Label::create();
    label->setText(QStringLiteral("A sheet over the screen"));
    label->setFrame(Rect(20, 24, 300, 30));
    sheet->view()->addSubview(label);
    // A page sheet leaves part of the screen underneath visible, so both the sheet and what it
    // covers are damaged.
    sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    return sheet;
}

TEST(IncrementalFrames, EveryTabAfterAToastASheetAScrollAndAKeystrokeMatchesAFullRepaint)
{
    ShellHarness harness;
    harness.launch({ QStringLiteral("--ui-testing") });
    auto& driver = *harness.driver;
    // The comparisons render at the host's pixel ratio; asserting 2 keeps the pictures the size
    // the test assumes.
    ASSERT_DOUBLE_EQ(driver.window()->hostWindow()->devicePixelRatio(), 2);
    FrameComparison frames(harness);
    // The first check starts from a full repaint; every later one repaints only the damage.
    frames.check(QStringLiteral("launch"));

    const struct {
        const char* name;
        int index;
        // Accessibility identifier of the text view to type into, or nullptr for a tab that has
        // none.
        const char* textView;
    } tabs[] = {
        { "send", 0, "main.messageTextView" },
        { "library", 1, nullptr },
        { "settings", 2, nullptr },
    };
    for (const auto& tab : tabs) {
        const QString name = QString::fromLatin1(tab.name);
        SCOPED_TRACE(tab.name);
        ASSERT_TRUE(driver.tap(harness.shell->floatingTabBar->itemViews().at(tab.index)));
        harness.layOut();
        frames.check(name + QStringLiteral(" shown"));

        Toast::show(QStringLiteral("Copied to the clipboard"));
        frames.animate(name + QStringLiteral(" toast in"), 0.4);
        // Advances the driver by 2 so the toast has gone before the next comparison.
        driver.advance(2);
        frames.check(name + QStringLiteral(" toast gone"));

        driver.rootViewController()->present(makeSheet(), Animated::Yes);
        frames.animate(name + QStringLiteral(" sheet up"), 0.6);
        driver.presentedViewController()->dismiss(Animated::Yes);
        frames.animate(name + QStringLiteral(" sheet down"), 0.6);

        auto scroll = firstScrollView(harness.shell->selectedViewController()->view());
        ASSERT_TRUE(scroll);
        // Scrolls down 160 and then back up 60, so both directions expose newly drawn content.
        driver.scroll(scroll, 160);
        frames.check(name + QStringLiteral(" scrolled"));
        driver.scroll(scroll, -60);
        frames.check(name + QStringLiteral(" scrolled back"));

        if (tab.textView) {
            ASSERT_TRUE(driver.tap(QString::fromLatin1(tab.textView)));
            frames.check(name + QStringLiteral(" focused"));
            for (const QString& key : { QStringLiteral("H"), QStringLiteral("i"), QStringLiteral("!") }) {
                driver.typeText(key);
                frames.check(name + QStringLiteral(" typed ") + key);
            }
            // Backspace removes the "!" just typed, checking damage from deleted text as well as
            // inserted text.
            driver.pressKey(Qt::Key_Backspace);
            frames.check(name + QStringLiteral(" deleted"));
        }
    }
    // A floor on the number of comparisons, so a loop that ended early or skipped its checks
    // cannot pass unnoticed.
    EXPECT_GT(frames.checked(), 40);
}

} // namespace
} // namespace velomi::test
