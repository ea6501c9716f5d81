// bench-links: velomi_app velomi_host velomi_services velomi_resources velomi_gui_bench_main
//
// Steady frames of the send screen at scale 2, painted as the host paints them (only the damaged
// region) and, beside them in the same run, as a full repaint of the same frame:
//   - a toast fading: only the toast's opacity changes from frame to frame;
//   - a page sheet sliding: the presentation animation itself, up and down again.
// Arguments: window width and height in points, and 0 for the damaged region or 1 for a full
// repaint. The "pixels" counter is the area repainted per frame, in device pixels.
//
//   bench_FrameBench --benchmark_min_time=1
//   valgrind --tool=callgrind --toggle-collect='velomi::bench::AppBench::frame*'
//       bench_FrameBench --benchmark_filter='Toast/w:1280/h:1024/full:0' --benchmark_min_time=0
//   (instructions per frame: the collected total over the last frames_in_process counter)

#include "kit/Toast.h"
#include "platform/controllers/ViewController.h"
#include "platform/ui/Label.h"
#include "support/AppBench.h"

#include <benchmark/benchmark.h>

namespace velomi::bench {
namespace {

using Repaint = AppBench::Repaint;

Repaint repaintArgument(const benchmark::State& state)
{
    return state.range(2) ? Repaint::Full : Repaint::Damage;
}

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
    const Repaint repaint = repaintArgument(state);
    qint64 pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        toast->setAlpha(frames % 2 ? 0.9 : 0.6);
        pixels += app.frame(repaint);
        ++frames;
    }
    state.counters["pixels"] = double(pixels) / frames;
    state.counters["frames_in_process"] = double(AppBench::framesMeasured());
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
    const Repaint repaint = repaintArgument(state);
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
        pixels += app.frame(repaint);
        ++frames;
    }
    state.counters["pixels"] = double(pixels) / frames;
    state.counters["frames_in_process"] = double(AppBench::framesMeasured());
}
BENCHMARK(BM_SheetSlide)
    ->ArgsProduct({ { 390 }, { 844 }, { 0, 1 } })
    ->ArgsProduct({ { 1280 }, { 1024 }, { 0, 1 } })
    ->ArgNames({ "w", "h", "full" })
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi::bench
