// Costs of the virtualised lists at 1280x800: one frame of scrolling a long table, reloading
// it, preparing and querying a large flow layout. Each group has a baseline measured in the
// same run (BM_Baseline*): the renderer redrawing the whole window with no list, and a plain
// loop over the same number of rectangles. `--table-memory` instead reports the peak memory
// of a 1,000,000-row table against the same process before it existed.
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/TableView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace tavlo;
using namespace tavlo::ui;

namespace {

// The visible-rect query further down writes 1280 and 800 out again, so a change here has to be
// made there too.
constexpr Size kWindow{1280, 800};

// Holds nothing but the row count: each row's text is computed from its index, so a million rows
// take no more memory here than ten.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(int count) : count_(count) {}
    int numberOfRowsInSection(TableView&, int) override { return count_; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        auto cell = table.dequeueReusableCell("row", p);
        // A dequeued cell may have shown another row before, so text and accessory are set on each
        // call; a recycled cell would otherwise keep its old channel.
        cell->textLabel().setText("Channel " + std::to_string(p.row));
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }

private:
    int count_;
};

class Items : public CollectionViewDataSource {
public:
    // The same count as the rectangles in BM_BaselineRectLoop20k; the two must change together for
    // the ratio to stay meaningful.
    int numberOfItemsInSection(CollectionView&, int) override { return 20'000; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& cv, IndexPath p) override
    {
        return cv.dequeueReusableCell("item", p);
    }
};

// A window filled by one table and laid out once before the constructor returns, so timed loops
// start from a settled screen. The name "row" is registered before the data source is set, because
// Rows asks the table for cells under that name.
struct TableScreen {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{{0, 0}, kWindow});
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    std::shared_ptr<Rows> rows;
    explicit TableScreen(int count, double rowHeight) : rows(std::make_shared<Rows>(count))
    {
        table->setFrame(window->bounds());
        table->rowHeight = rowHeight;
        table->registerCell<TableViewCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
};

void BM_BaselineFullWindowRedraw(benchmark::State& state)
{
    auto root = std::make_shared<View>(Rect{{0, 0}, kWindow});
    root->setBackgroundColor(Color::white());
    render::Renderer renderer(kWindow, 1);
    renderer.render(*root);
    // The first pass picks the 0.99 shade, which differs from the white drawn above, and later
    // passes alternate, so there is a changed colour to redraw in each timed frame.
    bool flip = false;
    for (auto _ : state) {
        root->setBackgroundColor(flip ? Color::white() : Color::rgba(0.99, 0.99, 0.99));
        flip = !flip;
        benchmark::DoNotOptimize(renderer.render(*root));
    }
}
BENCHMARK(BM_BaselineFullWindowRedraw)->Unit(benchmark::kMillisecond);

// One frame: the offset moves 40 points, the table lays out (recycling and configuring the
// cells that come in) and the renderer draws what changed.
void BM_TableScrollFrame200k(benchmark::State& state)
{
    TableScreen screen(200'000, TableView::kAutomaticDimension);
    render::Renderer renderer(kWindow, 1);
    // The first draw covers the whole window, so it is done before timing starts.
    renderer.render(*screen.window);
    double y = 0;
    for (auto _ : state) {
        y += 40;
        // Taking rows as 44 points high, the content is 8,800,000 points and the limit 8,799,000,
        // which leaves an 800-point window 200 points short of the end. After 219,975 steps of 40
        // the offset stands exactly on the limit, and the next step returns it to the top.
        if (y > 200'000 * 44.0 - 1000)
            y = 0;
        screen.table->setContentOffset({0, y});
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(*screen.window));
    }
    // Cells created over the whole run, not cells on screen: a number that grows with the
    // iterations would mean that recycling has stopped working.
    state.counters["cells"] = double(screen.table->reuseQueue().createdCount());
}
BENCHMARK(BM_TableScrollFrame200k)->Unit(benchmark::kMillisecond);

void BM_TableReloadData200k(benchmark::State& state)
{
    TableScreen screen(200'000, TableView::kAutomaticDimension);
    // Nothing is rendered here, so the time is that of the reload and the layout after it.
    for (auto _ : state) {
        screen.table->reloadData();
        screen.window->layoutIfNeeded();
    }
}
BENCHMARK(BM_TableReloadData200k)->Unit(benchmark::kMillisecond);

void BM_BaselineRectLoop20k(benchmark::State& state)
{
    std::vector<Rect> rects(20'000);
    for (auto _ : state) {
        double x = 0, y = 0;
        for (auto& r : rects) {
            r = {x, y, 160, 240};
            x += 170;
            // Tested after the rectangle is written, so x runs 0, 170, up to 1190: eight to a row
            // and 2,500 rows for 20,000 rectangles.
            if (x > 1200) {
                x = 0;
                y += 250;
            }
        }
        benchmark::DoNotOptimize(rects.data());
    }
}
BENCHMARK(BM_BaselineRectLoop20k)->Unit(benchmark::kMillisecond);

// Keeps the layout object next to the collection view, so the benchmarks can call it directly and
// leave cell work out of the time.
struct FlowScreen {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{{0, 0}, kWindow});
    std::shared_ptr<CollectionViewFlowLayout> flow = std::make_shared<CollectionViewFlowLayout>();
    std::shared_ptr<CollectionView> collection;
    std::shared_ptr<Items> items = std::make_shared<Items>();
    FlowScreen()
    {
        flow->itemSize = {160, 240};
        flow->sectionInset = {16, 16, 16, 16};
        collection = std::make_shared<CollectionView>(flow);
        collection->setFrame(window->bounds());
        collection->registerCell<CollectionViewCell>("item");
        collection->setDataSource(items);
        window->addSubview(collection);
        window->layoutIfNeeded();
    }
};

void BM_FlowPrepareLayout20k(benchmark::State& state)
{
    FlowScreen screen;
    for (auto _ : state) {
        screen.flow->prepareLayout();
        benchmark::DoNotOptimize(screen.flow->collectionViewContentSize());
    }
}
BENCHMARK(BM_FlowPrepareLayout20k)->Unit(benchmark::kMillisecond);

void BM_FlowVisibleRectQuery20k(benchmark::State& state)
{
    FlowScreen screen;
    // Half-way down, a query that walked the items from either end would pass about 10,000 of
    // them, so a linear search would show in the time.
    const double middle = screen.flow->collectionViewContentSize().height / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            screen.flow->layoutAttributesForElementsInRect({0, middle, 1280, 800}));
}
BENCHMARK(BM_FlowVisibleRectQuery20k)->Unit(benchmark::kMicrosecond);

// Finds the line that begins with the field name, colon included, and reads the number after it:
// "VmRSS:   2048 kB" gives 2048, as stol skips the blanks and stops at the unit. The answer is -1
// when no line matches or the file cannot be opened.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

int TableMemory()
{
    {
        // Fonts and the renderer are loaded before the baseline is read.
        TableScreen warm(10, TableView::kAutomaticDimension);
        render::Renderer renderer(kWindow, 1);
        renderer.render(*warm.window);
    }
    // Read after the block above has closed, so the small table and its renderer are already
    // destroyed.
    const long before = StatusKilobytes("VmRSS:");
    TableScreen screen(1'000'000, TableView::kAutomaticDimension);
    render::Renderer renderer(kWindow, 1);
    // With 44-point rows these offsets fall near rows 0, 22,727, 454,545 and 997,727, so cells are
    // made and drawn at the start, inside and close to the end of the content.
    for (double y : {0.0, 1e6, 2e7, 4.39e7}) {
        screen.table->setContentOffset({0, y});
        screen.window->layoutIfNeeded();
        renderer.render(*screen.window);
    }
    // VmHWM is the highest resident size since the process began, so it also catches a peak that
    // has passed by now.
    const long peak = StatusKilobytes("VmHWM:");
    std::printf("1,000,000-row table: peak %.1f MiB, before the table %.1f MiB, growth %.1f MiB, "
                "%zu cells made\n",
                peak / 1024.0, before / 1024.0, (peak - before) / 1024.0,
                screen.table->reuseQueue().createdCount());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Looked for before any benchmark runs: the high-water mark never falls by itself, so memory
    // used by benchmarks would be counted as the table's.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--table-memory")
            return TableMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
