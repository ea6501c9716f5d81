// bench-links: velomi_app velomi_host velomi_services velomi_resources velomi_gui_bench_main
//
// One keystroke at the end of the send screen's message, with the text already 100, 1,000 or
// 10,000 characters long: the key goes the way a person's key goes (the focused view's key
// handling), then the frame runs (layout, the damaged region repainted at scale 2). Iterations
// alternate a letter and Backspace, so the length stays put.
//
//   bench_TypingBench --benchmark_min_time=1
//   valgrind --tool=callgrind --toggle-collect='velomi::bench::(anonymous namespace)::keystroke*'
//       bench_TypingBench --benchmark_filter='/10000' --benchmark_min_time=0.3
//   (instructions per keystroke: the collected total over the last keys_in_process counter)

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextView.h"
#include "support/AppBench.h"
#include "support/Sentences.h"

#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace velomi::bench {
namespace {

[[gnu::noinline]] qint64 keystroke(AppBench& app, bool letter)
{
    const QKeyEvent key = letter ? QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))
                                 : QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    KeyboardFocus::deliverKeyPress(key);
    return app.frame(AppBench::Repaint::Damage);
}

void BM_KeystrokeAtTheEnd(benchmark::State& state)
{
    AppBench app({ 390, 844 });
    const auto message = app.messageTextView();
    if (!message) {
        state.SkipWithError("no message view");
        return;
    }
    const int length = int(state.range(0));
    message->setText(sentences(length));
    message->becomeFirstResponder();
    message->setSelectedRange(length, length);
    app.settle();
    qint64 pixels = 0;
    long long keys = 0;
    for (auto _ : state) {
        pixels += keystroke(app, keys % 2 == 0);
        ++keys;
    }
    state.counters["pixels"] = double(pixels) / double(keys);
    state.counters["length"] = double(message->text().size());
    state.counters["keys_in_process"] = double(AppBench::framesMeasured());
}
BENCHMARK(BM_KeystrokeAtTheEnd)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi::bench
