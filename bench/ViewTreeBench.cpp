// bench-links: velomi_ui velomi_gui_bench_main
//
// A screen-like view tree: a scroll view holding a vertical stack of cards, each card with a
// chip (and its emoji label), a one-line title and a wrapping body: 303 views and about 1,800
// solver constraints (1,100 written here and by the stack, the rest intrinsic sizes at low
// priorities), with inequalities. Measures the first layout pass (two solves: the wrapping
// bodies learn their width, then their height) with the texts measured before and with none, the
// pass after a window resize, the engine's re-solve alone after the resize, and painting the tree
// at scale 2.
//
//   bench_ViewTreeBench --benchmark_min_time=2

#include "platform/graphics/Font.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/View.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace velomi {
namespace {

constexpr Size kWindow { 390, 844 };
constexpr double kWideWidth = 414;
constexpr double kScale = 2;
constexpr int kCards = 60;

const Color kPaper = Color::fromRgb255(246, 244, 239);
const Color kSurface = Color::white();
const Color kBorder = Color::fromRgb255(230, 228, 222);
const Color kInk = Color::fromRgb255(20, 24, 31);
const Color kChip = Color::fromRgb255(225, 244, 232);

struct Screen {
    std::shared_ptr<View> root;
    std::shared_ptr<ScrollView> scroll;
};

std::shared_ptr<View> makeCard(int index)
{
    auto card = View::create();
    card->setBackgroundColor(kSurface);
    card->layer()->setCornerRadius(20);
    card->layer()->setBorderWidth(1);
    card->layer()->setBorderColor(kBorder);
    card->layer()->setShadowColor(kInk);
    card->layer()->setShadowOpacity(0.08);
    card->layer()->setShadowOffset({ 0, 8 });
    card->layer()->setShadowRadius(17);

    auto chip = View::create();
    chip->setPinnedToFrame(false);
    chip->setBackgroundColor(kChip);
    chip->layer()->setCornerRadius(13);
    auto emoji = Label::create();
    emoji->setPinnedToFrame(false);
    emoji->setFont(Font::system(21));
    emoji->setText(QStringLiteral("M"));
    chip->addSubview(emoji);

    auto title = Label::create();
    title->setPinnedToFrame(false);
    title->setFont(Font::system(17, FontWeight::Semibold));
    title->setText(QStringLiteral("Template %1").arg(index));

    auto body = Label::create();
    body->setPinnedToFrame(false);
    body->setNumberOfLines(0);
    body->setFont(Font::system(15));
    body->setText(QStringLiteral("Hi! I'm running about ten minutes late, sorry for the wait. "
                                 "I'll be there as soon as I can; message %1.")
                      .arg(index));

    card->addSubview(chip);
    card->addSubview(title);
    card->addSubview(body);
    LayoutConstraint::activate({
        chip->leadingAnchor().equalTo(card->leadingAnchor(), 16),
        chip->topAnchor().equalTo(card->topAnchor(), 16),
        chip->widthAnchor().equalToConstant(44),
        chip->heightAnchor().equalToConstant(44),
        emoji->centerXAnchor().equalTo(chip->centerXAnchor()),
        emoji->centerYAnchor().equalTo(chip->centerYAnchor()),
        title->leadingAnchor().equalTo(chip->trailingAnchor(), 12),
        title->trailingAnchor().lessThanOrEqualTo(card->trailingAnchor(), -16),
        title->centerYAnchor().equalTo(chip->centerYAnchor()),
        body->leadingAnchor().equalTo(card->leadingAnchor(), 16),
        body->trailingAnchor().equalTo(card->trailingAnchor(), -16),
        body->topAnchor().greaterThanOrEqualTo(chip->bottomAnchor(), 10),
        body->topAnchor().equalTo(chip->bottomAnchor(), 10).withPriority(kLayoutPriorityDefaultHigh),
        card->bottomAnchor().greaterThanOrEqualTo(body->bottomAnchor(), 16),
        card->heightAnchor().equalToConstant(0).withPriority(kLayoutPriorityFittingSizeLevel),
    });
    return card;
}

Screen makeScreen()
{
    Screen screen;
    screen.root = View::create();
    screen.root->setFrame({ 0, 0, kWindow.width, kWindow.height });
    screen.root->setBackgroundColor(kPaper);
    screen.scroll = ScrollView::create();
    screen.scroll->setPinnedToFrame(false);
    screen.root->addSubview(screen.scroll);
    auto stack = StackView::create();
    stack->setPinnedToFrame(false);
    stack->setAxis(LayoutAxis::Vertical);
    stack->setSpacing(12);
    for (int i = 0; i < kCards; ++i)
        stack->addArrangedSubview(makeCard(i));
    screen.scroll->addSubview(stack);
    const auto& content = screen.scroll->contentLayoutGuide();
    const auto& frame = screen.scroll->frameLayoutGuide();
    LayoutConstraint::activate({
        screen.scroll->leadingAnchor().equalTo(screen.root->leadingAnchor()),
        screen.scroll->trailingAnchor().equalTo(screen.root->trailingAnchor()),
        screen.scroll->topAnchor().equalTo(screen.root->safeAreaLayoutGuide()->topAnchor()),
        screen.scroll->bottomAnchor().equalTo(screen.root->bottomAnchor()),
        stack->topAnchor().equalTo(content->topAnchor(), 16),
        stack->bottomAnchor().equalTo(content->bottomAnchor(), -16),
        stack->leadingAnchor().equalTo(content->leadingAnchor(), 16),
        stack->trailingAnchor().equalTo(content->trailingAnchor(), -16),
        stack->widthAnchor().equalTo(frame->widthAnchor(), -32),
    });
    return screen;
}

int viewCount(View& view)
{
    int count = 1;
    for (const auto& child : view.subviews())
        count += viewCount(*child);
    return count;
}

void reportTree(benchmark::State& state, Screen& screen)
{
    state.counters["views"] = viewCount(*screen.root);
    if (auto* engine = screen.root->layoutEngine())
        state.counters["constraints"] = double(engine->solverConstraintCount());
}

void BM_FirstLayoutPass(benchmark::State& state)
{
    Screen last;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen = makeScreen();
        state.ResumeTiming();
        screen.root->layoutIfNeeded();
        state.PauseTiming();
        last = std::move(screen);
        state.ResumeTiming();
    }
    reportTree(state, last);
}
BENCHMARK(BM_FirstLayoutPass)->Unit(benchmark::kMillisecond);

// The same with nothing measured before: every label's text is shaped and laid out anew, as on
// the first screen after launch. The pass above finds its texts in the shared text cache.
void BM_FirstLayoutPassColdText(benchmark::State& state)
{
    Screen last;
    for (auto _ : state) {
        state.PauseTiming();
        TextLayoutCache::shared().clear();
        Screen screen = makeScreen();
        state.ResumeTiming();
        screen.root->layoutIfNeeded();
        state.PauseTiming();
        last = std::move(screen);
        state.ResumeTiming();
    }
    reportTree(state, last);
}
BENCHMARK(BM_FirstLayoutPassColdText)->Unit(benchmark::kMillisecond);

// The window is resized between two widths each iteration: the engine re-solves, the wrapping
// bodies measure for their new width (cached after the first round) and frames are assigned.
void BM_LayoutPassAfterResize(benchmark::State& state)
{
    Screen screen = makeScreen();
    screen.root->layoutIfNeeded();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        screen.root->setFrame({ 0, 0, wide ? kWideWidth : kWindow.width, kWindow.height });
        screen.root->layoutIfNeeded();
    }
    reportTree(state, screen);
}
BENCHMARK(BM_LayoutPassAfterResize)->Unit(benchmark::kMicrosecond);

// The solver's share of the resize: the root's pinned width changes and the engine re-solves.
void BM_EngineResolveAfterResize(benchmark::State& state)
{
    Screen screen = makeScreen();
    screen.root->layoutIfNeeded();
    LayoutEngine* engine = screen.root->layoutEngine();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        screen.root->setAutomaticFrame({ 0, 0, wide ? kWideWidth : kWindow.width, kWindow.height });
        engine->solve();
    }
    reportTree(state, screen);
}
BENCHMARK(BM_EngineResolveAfterResize)->Unit(benchmark::kMicrosecond);

void BM_RenderAtScale2(benchmark::State& state)
{
    Screen screen = makeScreen();
    screen.root->layoutIfNeeded();
    Renderer renderer;
    (void)renderer.renderToImage(*screen.root->layer(), kWindow, kScale); // warms the shadow cache
    for (auto _ : state) {
        QImage image = renderer.renderToImage(*screen.root->layer(), kWindow, kScale);
        benchmark::DoNotOptimize(image);
    }
    reportTree(state, screen);
}
BENCHMARK(BM_RenderAtScale2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velomi
