// bench-links: velomi_layout
// A screen-like column of cards (chip, title, body) solved through the layout API:
// 75 cards, 300 items, 1,500 solver constraints with inequalities and low-priority
// intrinsic sizes. Measures the first solve and the re-solve after a window resize.
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutItem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace velomi;

namespace {

// 75 cards of four items each give 300 items; root and column make 302.
constexpr int kCardCount = 75;
// The narrow width is the root's starting width; the resize bench alternates it with the wide one.
constexpr double kNarrowWidth = 390.0;
constexpr double kWideWidth = 430.0;

// A layout item with no view behind it, only a fixed parent and a fixed intrinsic size, so the
// timings cover the engine alone.
class BenchItem : public LayoutItem {
public:
    BenchItem(BenchItem* parent, LayoutSize intrinsic)
        : m_parent(parent)
        , m_intrinsic(intrinsic)
    {
    }
    LayoutItem* layoutParent() const override { return m_parent; }
    LayoutSize intrinsicContentSize() const override { return m_intrinsic; }

private:
    BenchItem* m_parent;
    LayoutSize m_intrinsic;
};

// Owns the item tree and the constraint handles; attach activates the same handles and detach
// deactivates them, so one Screen can go into engine after engine.
struct Screen {
    std::unique_ptr<BenchItem> root;
    std::unique_ptr<BenchItem> column;
    std::vector<std::unique_ptr<BenchItem>> items;
    std::vector<LayoutConstraint> constraints;

    // Each item lives in its own heap block, so the pointer returned stays valid as the vector
    // grows.
    BenchItem* make(BenchItem* parent, LayoutSize intrinsic = { kNoIntrinsicMetric, kNoIntrinsicMetric })
    {
        items.push_back(std::make_unique<BenchItem>(parent, intrinsic));
        return items.back().get();
    }

    Screen()
    {
        root = std::make_unique<BenchItem>(nullptr, LayoutSize { kNoIntrinsicMetric, kNoIntrinsicMetric });
        column
            = std::make_unique<BenchItem>(root.get(), LayoutSize { kNoIntrinsicMetric, kNoIntrinsicMetric });
        auto& c = constraints;
        c.push_back(column->topAnchor().equalTo(root->topAnchor()));
        c.push_back(column->leadingAnchor().equalTo(root->leadingAnchor()));
        c.push_back(column->trailingAnchor().equalTo(root->trailingAnchor()));
        // The first card is pinned 16 below the column's top, each later one 12 below the card
        // before it.
        const LayoutItem* previous = nullptr;
        for (int i = 0; i < kCardCount; ++i) {
            BenchItem* card = make(column.get());
            BenchItem* chip = make(card);
            // Title: one line, its text wider than some cards allow.
            BenchItem* title = make(card, LayoutSize { 150.0 + (i % 7) * 40.0, 22.0 });
            // Body: wraps, so only its height is intrinsic.
            BenchItem* body = make(card, LayoutSize { kNoIntrinsicMetric, 40.0 + (i % 3) * 20.0 });
            // Each card adds 15 constraint handles. With a 390 root the card is 358 wide and the
            // title starts 56 in, so at most 286 fits before the 16-point margin; titles with i %
            // 7 of 4 or more (310 and up) must give way to the inequality.
            c.push_back(card->leadingAnchor().equalTo(column->leadingAnchor(), 16));
            c.push_back(card->trailingAnchor().equalTo(column->trailingAnchor(), -16));
            c.push_back(previous ? card->topAnchor().equalTo(previous->bottomAnchor(), 12)
                                 : card->topAnchor().equalTo(column->topAnchor(), 16));
            c.push_back(chip->leadingAnchor().equalTo(card->leadingAnchor(), 16));
            c.push_back(chip->topAnchor().equalTo(card->topAnchor(), 16));
            c.push_back(chip->widthAnchor().equalToConstant(28));
            c.push_back(chip->heightAnchor().equalToConstant(28));
            c.push_back(title->leadingAnchor().equalTo(chip->trailingAnchor(), 12));
            c.push_back(title->trailingAnchor().lessThanOrEqualTo(card->trailingAnchor(), -16));
            c.push_back(title->centerYAnchor().equalTo(chip->centerYAnchor()));
            // Card height follows its body: 16 + 28 + 10 + body + 16, so 110 for a 40-point body.
            c.push_back(body->topAnchor().equalTo(chip->bottomAnchor(), 10));
            c.push_back(body->leadingAnchor().equalTo(card->leadingAnchor(), 16));
            c.push_back(body->trailingAnchor().equalTo(card->trailingAnchor(), -16));
            c.push_back(body->bottomAnchor().equalTo(card->bottomAnchor(), -16));
            previous = card;
        }
        // previous is the last card here, since kCardCount is above zero; this closes the column,
        // so its height comes from its content.
        c.push_back(column->bottomAnchor().equalTo(previous->bottomAnchor(), 16));
    }

    // The root gets its frame right after joining the engine; the constraints are activated only
    // once all 302 items are in it.
    void attach(LayoutEngine& engine)
    {
        engine.addItem(*root);
        root->setAutomaticFrame(LayoutRect { 0, 0, kNarrowWidth, 844 });
        engine.addItem(*column);
        for (const auto& item : items)
            engine.addItem(*item);
        LayoutConstraint::activate(constraints);
    }

    // Reverses attach: constraints first, then the items, with column and root last.
    void detach(LayoutEngine& engine)
    {
        LayoutConstraint::deactivate(constraints);
        root->clearAutomaticFrame();
        for (const auto& item : items)
            engine.removeItem(*item);
        engine.removeItem(*column);
        engine.removeItem(*root);
    }
};

// Items exist (as views would); the engine, the activation and the solve are timed.
void BM_FirstSolve(benchmark::State& state)
{
    // Built once outside the loop, so item creation is not timed; each iteration times a fresh
    // engine, attach and solve, and pauses for detach and teardown.
    Screen screen;
    std::size_t constraintCount = 0;
    for (auto _ : state) {
        auto engine = LayoutEngine::create();
        screen.attach(*engine);
        engine->solve();
        benchmark::DoNotOptimize(screen.items.back()->layoutRect());
        state.PauseTiming();
        // Read before detach, while the engine still holds the whole screen.
        constraintCount = engine->solverConstraintCount();
        screen.detach(*engine);
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["constraints"] = static_cast<double>(constraintCount);
    state.counters["items"] = static_cast<double>(screen.items.size() + 2);
}
BENCHMARK(BM_FirstSolve)->Unit(benchmark::kMillisecond);

// Everything from nothing: items, constraint handles, engine, solve, teardown.
void BM_BuildAndFirstSolve(benchmark::State& state)
{
    for (auto _ : state) {
        auto engine = LayoutEngine::create();
        Screen screen;
        screen.attach(*engine);
        engine->solve();
        benchmark::DoNotOptimize(screen.items.back()->layoutRect());
    }
}
BENCHMARK(BM_BuildAndFirstSolve)->Unit(benchmark::kMillisecond);

// A window resize: the root's width changes in place and the engine solves again.
void BM_ResolveAfterWidthChange(benchmark::State& state)
{
    Screen screen;
    auto engine = LayoutEngine::create();
    screen.attach(*engine);
    engine->solve();
    // Flipped before each solve, so every iteration changes the width: 430, 390, 430 and so on.
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        screen.root->setAutomaticFrame(LayoutRect { 0, 0, wide ? kWideWidth : kNarrowWidth, 844 });
        engine->solve();
        benchmark::DoNotOptimize(screen.items.back()->layoutRect());
    }
}
BENCHMARK(BM_ResolveAfterWidthChange)->Unit(benchmark::kMicrosecond);

// One card (4 items, 20 constraints) leaves the engine and comes back, as when a view
// moves out of the tree and in again; two solves.
void BM_CardOutAndBack(benchmark::State& state)
{
    Screen screen;
    auto engine = LayoutEngine::create();
    screen.attach(*engine);
    engine->solve();
    // Items were made in the order card, chip, title, body, so 4 * 37 = 148 is card 37 and indices
    // 148 to 151 are that whole card.
    const std::size_t first = 4 * (kCardCount / 2);
    for (auto _ : state) {
        for (std::size_t i = first; i < first + 4; ++i)
            engine->removeItem(*screen.items[i]);
        engine->solve();
        for (std::size_t i = first; i < first + 4; ++i)
            engine->addItem(*screen.items[i]);
        engine->solve();
        benchmark::DoNotOptimize(screen.items.back()->layoutRect());
    }
}
BENCHMARK(BM_CardOutAndBack)->Unit(benchmark::kMicrosecond);

} // namespace

// This bench supplies its own main.
BENCHMARK_MAIN();
