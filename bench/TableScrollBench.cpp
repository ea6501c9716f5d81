// bench-links: velomi_ui velomi_gui_bench_main
//
// The calling-code list: a table of 250 rows (flag, region name, calling code, checkmark, a
// hairline), 52 points each, in a 390 x 844 window. Measures one scrolled frame at scale 2
// (offset step, layout with cell reuse, render) and one keystroke of the search (filter the 250
// entries, reload, lay out the rows on screen), the latter also with no text measured before.
// Targets: under 4 ms per frame, under 2 ms per keystroke.
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextLayoutCache.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace velomi;

namespace {

constexpr Size kWindow { 390, 844 };
constexpr double kScale = 2;
constexpr int kRows = 250;
// A brisk flick: about 1,100 points per second at 60 frames per second.
constexpr double kStepPerFrame = 18;

struct Entry {
    QString flag;
    QString name;
    QString code;
};

std::vector<Entry> makeEntries()
{
    std::vector<Entry> entries;
    for (int t = 1; int(entries.size()) < kRows; ++t) {
        const auto territory = QLocale::Territory(t % (int(QLocale::LastTerritory) + 1));
        QString name = QLocale::territoryToString(territory);
        if (name.isEmpty())
            name = QStringLiteral("Region %1").arg(t);
        const QString code = QLocale::territoryToCode(territory);
        const QString flag = code.size() == 2
            ? QString::fromUcs4(
                std::u32string { char32_t(code[0].unicode() + 127397), char32_t(code[1].unicode() + 127397) }
                    .data(),
                2)
            : QStringLiteral("🌐");
        entries.push_back({ flag, name, QString::number(1 + (t * 37) % 998) });
    }
    return entries;
}

class CountryCell : public TableViewCell {
public:
    static std::shared_ptr<CountryCell> create(TableViewCellStyle style, const QString& identifier)
    {
        auto cell = std::shared_ptr<CountryCell>(new CountryCell(style, identifier));
        cell->build();
        return cell;
    }

    std::shared_ptr<Label> flag = Label::create({ 20 });
    std::shared_ptr<Label> name = Label::create({ 15.5 });
    std::shared_ptr<Label> code = Label::create({ 15 });
    std::shared_ptr<ImageView> checkmark = ImageView::create(Image::systemNamed(QStringLiteral("checkmark")));
    std::shared_ptr<View> separator = View::create();

private:
    using TableViewCell::TableViewCell;

    void build()
    {
        setSelectionStyle(TableViewCellSelectionStyle::None);
        const auto& content = contentView();
        for (const auto& view :
            std::initializer_list<std::shared_ptr<View>> { flag, name, code, checkmark, separator }) {
            view->setPinnedToFrame(false);
            content->addSubview(view);
        }
        code->setFont(Font::system(15, FontWeight::Bold));
        separator->setBackgroundColor(Color::fromRgb255(20, 22, 32, 0.08));
        checkmark->setHidden(true);
        flag->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
        flag->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
        code->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
        code->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
        LayoutConstraint::activate({
            flag->leadingAnchor().equalTo(content->leadingAnchor(), 22),
            flag->centerYAnchor().equalTo(content->centerYAnchor()),
            name->leadingAnchor().equalTo(flag->trailingAnchor(), 12),
            name->centerYAnchor().equalTo(content->centerYAnchor()),
            name->trailingAnchor().lessThanOrEqualTo(code->leadingAnchor(), -12),
            code->trailingAnchor().equalTo(checkmark->leadingAnchor(), -10),
            code->centerYAnchor().equalTo(content->centerYAnchor()),
            checkmark->widthAnchor().equalToConstant(16),
            checkmark->trailingAnchor().equalTo(content->trailingAnchor(), -22),
            checkmark->centerYAnchor().equalTo(content->centerYAnchor()),
            separator->heightAnchor().equalToConstant(1),
            separator->leadingAnchor().equalTo(content->leadingAnchor(), 22),
            separator->trailingAnchor().equalTo(content->trailingAnchor()),
            separator->bottomAnchor().equalTo(content->bottomAnchor()),
        });
    }
};

class CountryList : public TableViewDataSource, public TableViewDelegate {
public:
    CountryList()
        : all(makeEntries())
        , shown(all)
    {
    }

    int numberOfRows(TableView&, int) override { return int(shown.size()); }

    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        auto cell = std::static_pointer_cast<CountryCell>(
            table.dequeueReusableCell(QStringLiteral("CountryPickerCell"), path));
        const Entry& entry = shown[path.row];
        cell->flag->setText(entry.flag);
        cell->name->setText(entry.name);
        cell->code->setText(QStringLiteral("+") + entry.code);
        cell->checkmark->setHidden(entry.code != QStringLiteral("49"));
        return cell;
    }

    void filter(const QString& query)
    {
        const QString q = query.trimmed().toLower();
        shown.clear();
        for (const auto& entry : all) {
            if (q.isEmpty() || entry.name.toLower().contains(q) || entry.code.contains(q))
                shown.push_back(entry);
        }
    }

    std::vector<Entry> all;
    std::vector<Entry> shown;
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
        table->registerCellClass<CountryCell>(QStringLiteral("CountryPickerCell"));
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
