// bench-links: velomi_send velomi_resources velomi_ui velomi_gui_bench_main
//
// The calling-code list as the picker shows it: every region with a calling code (the app's own
// list, named in English), in the app's own rows (flag, region name, calling code, checkmark, a
// hairline), 52 points each, in a 390 x 844 window. Measures one scrolled frame at scale 2
// (offset step, layout with cell reuse, render) and one keystroke of the search (the app's
// filter over the list, reload, lay out the rows on screen), the latter also with no text
// measured before. Targets: under 4 ms per frame, under 2 ms per keystroke.
#include "platform/graphics/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextLayoutCache.h"
#include "resources/VelomiResources.h"
#include "send/CallingCode.h"
#include "send/CountryList.h"
#include "send/CountryPickerCell.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace velomi;

namespace {

constexpr Size kWindow { 390, 844 };
constexpr double kScale = 2;
// A brisk flick: about 1,100 points per second at 60 frames per second.
constexpr double kStepPerFrame = 18;
const QString kMarkedCode = QStringLiteral("49");

class CountryList : public TableViewDataSource, public TableViewDelegate {
public:
    CountryList()
        : all((initResources(), loadCountries(phoneNumberRegionCodes(), QLocale::c())))
        , shown(all)
    {
    }

    int numberOfRows(TableView&, int) override { return int(shown.size()); }

    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        auto cell = std::static_pointer_cast<CountryPickerCell>(
            table.dequeueReusableCell(QString::fromLatin1(CountryPickerCell::kReuseIdentifier), path));
        const Country& country = shown.at(path.row);
        cell->flagLabel->setText(flagEmojiForRegion(country.regionCode));
        cell->nameLabel->setText(country.name);
        cell->callingCodeLabel->setText(countryCallingCodeText(country));
        cell->checkmarkView->setHidden(!isCountryMarked(country, kMarkedCode));
        return cell;
    }

    void filter(const QString& query) { shown = filterCountries(all, query); }

    QList<Country> all;
    QList<Country> shown;
};

struct Picker {
    Picker()
    {
        root->setFrame({ 0, 0, kWindow.width, kWindow.height });
        root->setBackgroundColor(Color::white());
        table->setFrame({ 0, 120, kWindow.width, kWindow.height - 120 });
        table->setRowHeight(52);
        table->setSeparatorStyle(TableViewSeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        table->registerCellClass<CountryPickerCell>(QString::fromLatin1(CountryPickerCell::kReuseIdentifier));
        table->setDataSource(list);
        table->setDelegate(list);
        root->addSubview(table);
        root->layoutIfNeeded();
    }

    std::shared_ptr<View> root = View::create();
    std::shared_ptr<TableView> table = TableView::create();
    std::shared_ptr<CountryList> list = std::make_shared<CountryList>();
};

void BM_ScrollFrameAtScale2(benchmark::State& state)
{
    Picker picker;
    Renderer renderer;
    QImage frame(
        int(kWindow.width * kScale), int(kWindow.height * kScale), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(kScale);
    const double maxOffset = picker.table->contentSize().height - picker.table->bounds().height();
    double offset = 0;
    double direction = 1;
    for (auto _ : state) {
        offset += direction * kStepPerFrame;
        if (offset >= maxOffset || offset <= 0)
            direction = -direction;
        picker.table->setContentOffset({ 0, std::clamp(offset, 0.0, maxOffset) });
        picker.root->layoutIfNeeded();
        frame.fill(Qt::white);
        QPainter painter(&frame);
        renderer.render(*picker.root->layer(), painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = picker.table->numberOfRows(0);
}
BENCHMARK(BM_ScrollFrameAtScale2)->Unit(benchmark::kMillisecond);

void BM_ScrollFrameLayoutOnly(benchmark::State& state)
{
    Picker picker;
    const double maxOffset = picker.table->contentSize().height - picker.table->bounds().height();
    double offset = 0;
    double direction = 1;
    for (auto _ : state) {
        offset += direction * kStepPerFrame;
        if (offset >= maxOffset || offset <= 0)
            direction = -direction;
        picker.table->setContentOffset({ 0, std::clamp(offset, 0.0, maxOffset) });
        picker.root->layoutIfNeeded();
    }
}
BENCHMARK(BM_ScrollFrameLayoutOnly)->Unit(benchmark::kMicrosecond);

// Typing a query and deleting it again, one keystroke per iteration.
const QStringList& keystrokes()
{
    static const QStringList steps = { QStringLiteral("g"), QStringLiteral("ge"), QStringLiteral("ger"),
        QStringLiteral("germ"), QStringLiteral("ger"), QStringLiteral("ge"), QStringLiteral("g"), QString(),
        QStringLiteral("4"), QStringLiteral("49"), QStringLiteral("4"), QString() };
    return steps;
}

void BM_FilterAndReloadPerKeystroke(benchmark::State& state)
{
    Picker picker;
    const QStringList& steps = keystrokes();
    int i = 0;
    for (auto _ : state) {
        picker.list->filter(steps[i++ % steps.size()]);
        picker.table->reloadData();
        picker.root->layoutIfNeeded();
    }
}
BENCHMARK(BM_FilterAndReloadPerKeystroke)->Unit(benchmark::kMicrosecond);

// The same keystrokes with every text measured anew, as when the rows shown were never on
// screen before: the labels' share without the shared text cache.
void BM_FilterAndReloadPerKeystrokeColdText(benchmark::State& state)
{
    Picker picker;
    const QStringList& steps = keystrokes();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextLayoutCache::shared().clear();
        state.ResumeTiming();
        picker.list->filter(steps[i++ % steps.size()]);
        picker.table->reloadData();
        picker.root->layoutIfNeeded();
    }
}
BENCHMARK(BM_FilterAndReloadPerKeystrokeColdText)->Unit(benchmark::kMicrosecond);

} // namespace
