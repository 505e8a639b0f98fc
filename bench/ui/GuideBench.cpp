// The programme guide at 1280x800 over a real database of 500 channels with 48 half-hour
// programmes each: one frame of scrolling by 40 points horizontally and vertically (the grid
// moves, the column and ruler follow, cells come and go, the renderer draws what changed), and
// the guide's load from the database to its first drawn frame. Baseline in the same run: the
// renderer redrawing the whole window with no guide.
#include "app/channels/guide/EPGGridViewController.h"
#include "app/channels/tests/GuideScreenFixture.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/lists/CollectionView.h"

#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

constexpr ui::Size kWindow{1280, 800};
constexpr int kChannels = 500;
constexpr int kProgrammes = 48;

// The guide screen's test fixture (a temporary database, Berlin time, a clock at 12:30) with
// half-hour programmes.
class GuideData : public channels::testing::GuideScreenTest {
public:
    GuideData() { SeedChannels(kGroup, kChannels, kProgrammes, base::TimeSpan::FromMinutes(30)); }
    void TestBody() override {}

    std::shared_ptr<viewmodels::EPGGridViewModel> LoadGuide() { return OpenGuide(); }
    std::shared_ptr<base::IClock> Clock() const { return clock_; }
};

GuideData& Data()
{
    static GuideData data;
    return data;
}

struct GuideScreen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, kWindow});
    ui::WindowRootHost host{*window, ui::UserInterfaceIdiom::Pad};
    std::shared_ptr<channels::EPGGridViewController> screen;
    explicit GuideScreen(std::shared_ptr<viewmodels::EPGGridViewModel> vm)
        : screen(std::make_shared<channels::EPGGridViewController>(
              std::move(vm), channels::GuideScreenServices(Data().Clock())))
    {
        host.setRootViewController(screen);
        window->layoutIfNeeded();
    }
};

void BM_BaselineFullWindowRedraw(benchmark::State& state)
{
    auto root = std::make_shared<ui::View>(ui::Rect{{0, 0}, kWindow});
    render::Renderer renderer(kWindow, 1);
    bool flip = false;
    for (auto _ : state) {
        root->setBackgroundColor(flip ? ui::Color::white() : ui::Color::rgba(0.99, 0.99, 0.99));
        flip = !flip;
        benchmark::DoNotOptimize(renderer.render(*root));
    }
}
BENCHMARK(BM_BaselineFullWindowRedraw)->Unit(benchmark::kMillisecond);

enum class Axis { Horizontal, Vertical };
// Kept images of the cells and the ruler (as the application draws), or every view drawn
// directly on every frame (for comparison).
enum class Drawing { KeptImages, Direct };

// Moves the grid 40 points at a time along one axis, back and forth over the whole content.
void ScrollFrames(benchmark::State& state, Axis axis, Drawing drawing)
{
    const bool horizontal = axis == Axis::Horizontal;
    GuideScreen guide(Data().LoadGuide());
    auto& grid = guide.screen->Grid();
    render::Renderer renderer(kWindow, 1);
    renderer.setRasterizationEnabled(drawing == Drawing::KeptImages);
    renderer.render(*guide.window);
    const auto last = grid.maximumContentOffset();
    auto offset = grid.contentOffset();
    double step = 40;
    for (auto _ : state) {
        double& position = horizontal ? offset.x : offset.y;
        const double end = horizontal ? last.x : last.y;
        if (position + step > end || position + step < (horizontal ? 0 : -30))
            step = -step;
        position += step;
        grid.setContentOffset(offset);
        guide.window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(*guide.window));
    }
    state.counters["cells"] = double(grid.reuseQueue().createdCount());
    // Views drawn again into their kept images, and images reused as they were, per frame.
    const double frames = double(state.iterations());
    state.counters["redrawn"] = double(renderer.rasterCache().drawnCount()) / frames;
    state.counters["reused"] = double(renderer.rasterCache().reusedCount()) / frames;
}

void BM_GuideScrollFrameHorizontal(benchmark::State& state)
{
    ScrollFrames(state, Axis::Horizontal, Drawing::KeptImages);
}
BENCHMARK(BM_GuideScrollFrameHorizontal)->Unit(benchmark::kMillisecond);

void BM_GuideScrollFrameVertical(benchmark::State& state)
{
    ScrollFrames(state, Axis::Vertical, Drawing::KeptImages);
}
BENCHMARK(BM_GuideScrollFrameVertical)->Unit(benchmark::kMillisecond);

void BM_GuideScrollFrameHorizontalDrawnDirectly(benchmark::State& state)
{
    ScrollFrames(state, Axis::Horizontal, Drawing::Direct);
}
BENCHMARK(BM_GuideScrollFrameHorizontalDrawnDirectly)->Unit(benchmark::kMillisecond);

void BM_GuideScrollFrameVerticalDrawnDirectly(benchmark::State& state)
{
    ScrollFrames(state, Axis::Vertical, Drawing::Direct);
}
BENCHMARK(BM_GuideScrollFrameVerticalDrawnDirectly)->Unit(benchmark::kMillisecond);

// From asking the database for the group's channels and programmes to the first drawn frame.
void BM_GuideLoadToFirstFrame(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        GuideScreen guide(Data().LoadGuide());
        render::Renderer renderer(kWindow, 1);
        benchmark::DoNotOptimize(renderer.render(*guide.window));
        state.PauseTiming();
        guide.screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GuideLoadToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
