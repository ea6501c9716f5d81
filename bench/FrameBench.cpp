// bench-links: velomi_app velomi_host velomi_services velomi_resources velomi_gui_bench_main
//
// Steady frames of the send screen at scale 2, painted as the host paints them (only the damaged
// region, with the pictures the window's renderer keeps) and, beside them in the same run, as a
// full repaint of the same frame by a renderer that never painted before (nothing kept):
//   - a toast fading: only the toast's opacity changes from frame to frame;
//   - a page sheet sliding: the presentation animation itself, up and down again.
// Arguments: window width and height in points, and 0 for the damaged region or 1 for a full
// repaint. The "pixels" counter is the area repainted per frame, in device pixels.
//
//   bench_FrameBench --benchmark_min_time=1
//   valgrind --tool=callgrind --toggle-collect='velomi::bench::*Painter::frame*'
//       bench_FrameBench --benchmark_filter='Toast/w:1280/h:1024/full:0' --benchmark_min_time=0
//   (instructions per frame: the collected total over the last frames_in_process counter)

#include "kit/Toast.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Label.h"
#include "support/AppBench.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace velomi::bench {
namespace {

// Paints each frame the chosen way; a full repaint brings its own canvas and a fresh renderer.
class Painter {
public:
    Painter(AppBench& app, const benchmark::State& state)
        : m_app(app)
        , m_full(state.range(2) != 0)
    {
        const Size size = app.window().bounds().size;
        m_canvas = QImage(int(std::ceil(size.width * AppBench::kScale)),
            int(std::ceil(size.height * AppBench::kScale)), QImage::Format_RGB32);
        m_canvas.setDevicePixelRatio(AppBench::kScale);
    }

    // Not inlined, so that callgrind can count it alone (--toggle-collect); the frames are
    // counted for the whole process, to divide its total by.
    [[gnu::noinline]] qint64 frame()
    {
        ++framesMeasured();
        return m_full ? freshFullFrame() : m_app.frame(AppBench::Repaint::Damage);
    }
    static long long& framesMeasured()
    {
        static long long frames = 0;
        return frames;
    }

private:
    qint64 freshFullFrame()
    {
        if (Animator::isRunning())
            Animator::tick();
        // Taken so the window's marks stay as a host leaves them; the whole window is painted.
        (void)m_app.window().takeDamage(AppBench::kScale);
        QPainter painter(&m_canvas);
        Renderer().render(*m_app.window().layer(), painter);
        return qint64(m_canvas.width()) * m_canvas.height();
    }

    AppBench& m_app;
    bool m_full = false;
    QImage m_canvas;
};

void BM_ToastFade(benchmark::State& state)
{
    AppBench app({ double(state.range(0)), double(state.range(1)) });
    Toast::show(QStringLiteral("Copied to the clipboard"), app.window().shared_from_this());
    app.settle();
    const auto toast = Toast::currentToast();
    if (!toast) {
        state.SkipWithError("no toast");
        return;
    }
    Painter painter(app, state);
    qint64 pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        toast->setAlpha(frames % 2 ? 0.9 : 0.6);
        pixels += painter.frame();
        ++frames;
    }
    state.counters["pixels"] = double(pixels) / frames;
    state.counters["frames_in_process"] = double(Painter::framesMeasured());
}
BENCHMARK(BM_ToastFade)
    ->ArgsProduct({ { 390 }, { 844 }, { 0, 1 } })
    ->ArgsProduct({ { 1280 }, { 1024 }, { 0, 1 } })
    ->ArgNames({ "w", "h", "full" })
    ->Unit(benchmark::kMillisecond);

std::shared_ptr<ViewController> makeSheet()
{
    auto sheet = ViewController::create();
    sheet->view()->setBackgroundColor(Color::white());
    auto label = Label::create();
    label->setText(QStringLiteral("Choose a message"));
    label->setFrame(Rect(20, 24, 300, 30));
    sheet->view()->addSubview(label);
    sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    return sheet;
}

void BM_SheetSlide(benchmark::State& state)
{
    AppBench app({ double(state.range(0)), double(state.range(1)) });
    const auto root = app.window().rootViewController();
    Painter painter(app, state);
    qint64 pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        if (!Animator::isRunning()) {
            state.PauseTiming();
            if (root->presentedViewController())
                root->dismiss(Animated::Yes);
            else
                root->present(makeSheet(), Animated::Yes);
            state.ResumeTiming();
        }
        app.advanceFrame();
        pixels += painter.frame();
        ++frames;
    }
    state.counters["pixels"] = double(pixels) / frames;
    state.counters["frames_in_process"] = double(Painter::framesMeasured());
}
BENCHMARK(BM_SheetSlide)
    ->ArgsProduct({ { 390 }, { 844 }, { 0, 1 } })
    ->ArgsProduct({ { 1280 }, { 1024 }, { 0, 1 } })
    ->ArgNames({ "w", "h", "full" })
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi::bench
