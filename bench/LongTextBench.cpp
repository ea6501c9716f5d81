// bench-links: velomi_app velomi_library velomi_host velomi_services velomi_resources velomi_gui_bench_main
//
// The longest texts the app accepts, laid out and painted in one frame: a paste that fills the
// send screen's message to its limit, a saved message's card, and the start-up card with every
// text at its limit. Each must stay well inside a frame (16.7 ms) on a desktop; the limits are
// chosen so.
//
//   bench_LongTextBench --benchmark_min_time=1

#include "app/StartupAnnouncement.h"
#include "app/StartupAnnouncementViewController.h"
#include "library/MessageCardCell.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextView.h"
#include "support/AppBench.h"
#include "support/Sentences.h"

#include <benchmark/benchmark.h>

namespace velomi::bench {
namespace {

void BM_MessagePastedToItsLimit(benchmark::State& state)
{
    AppBench app({ 390, 844 });
    const auto message = app.messageTextView();
    if (!message) {
        state.SkipWithError("no message view");
        return;
    }
    // 0: ten times the limit, of which what is cut off costs nothing. Each paste is followed by
    // one of a single letter, so half the iterations measure the long paste.
    const qsizetype length
        = state.range(0) > 0 ? state.range(0) : 10 * TextEditingModel::kDefaultMaximumLength;
    const QString texts[] = { sentences(length), QStringLiteral("x") };
    long long pastes = 0;
    for (auto _ : state) {
        message->setText(texts[pastes++ % 2]);
        app.frame(AppBench::Repaint::Damage);
    }
    state.counters["length"] = double(std::min<qsizetype>(length, TextEditingModel::kDefaultMaximumLength));
}
BENCHMARK(BM_MessagePastedToItsLimit)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_SavedMessageCardOfAnyLength(benchmark::State& state)
{
    const QString text = sentences(state.range(0));
    for (auto _ : state) {
        auto cell = MessageCardCell::create(TableViewCellStyle::Default, MessageCardCell::kReuseIdentifier);
        cell->configure(text, {}, {});
        const double height = cell->fittingHeight(390);
        cell->setFrame(Rect(0, 0, 390, height));
        cell->layoutIfNeeded();
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_SavedMessageCardOfAnyLength)->Arg(2000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AnnouncementCardAtItsLimits(benchmark::State& state)
{
    AppBench app({ 390, 844 });
    const qsizetype huge = state.range(0);
    auto text = [&](qsizetype limit) {
        return QStringLiteral("{\"default\": \"%1\"}").arg(sentences(std::max(limit, huge)));
    };
    const QByteArray json
        = QStringLiteral(R"({"enabled": true, "title": %1, "message": %2,
        "primaryButton": %3, "primaryURL": "https://example.com", "secondaryButton": %3})")
              .arg(text(StartupAnnouncement::kTitleLimit), text(StartupAnnouncement::kMessageLimit),
                  text(StartupAnnouncement::kButtonLimit))
              .toUtf8();
    for (auto _ : state) {
        auto card
            = StartupAnnouncementViewController::create(*StartupAnnouncement::decode(json), AppContext {});
        const auto view = card->view();
        view->setFrame(app.window().bounds());
        view->layoutIfNeeded();
    }
}
BENCHMARK(BM_AnnouncementCardAtItsLimits)->Arg(0)->Arg(700000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi::bench
