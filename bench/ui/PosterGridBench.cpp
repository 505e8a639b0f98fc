// One frame of scrolling the film grid: 20,000 posters at 1280x800, scrolled by 40 points, with
// every poster's picture already in the image loader's memory cache (the state after the user
// has seen them once). A frame is the scroll, the layout of the cells that come into view (the
// grid's own cells, bound to their items, asking the loader for their posters), the delivery of
// the cached pictures, and the renderer drawing what changed. The baseline, measured in the same
// run, is the renderer redrawing the whole window with nothing in it.
#include "app/channels/ChannelItemContent.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/render/PngBytes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/images/ImageLoader.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <string>

using namespace tavlo;

namespace bench {

constexpr ui::Size kWindow{1280, 800};
constexpr int kPosters = 20'000;
constexpr int kDistinctPictures = 64;

struct Film {
    channels::PosterContent Content;
};
channels::PosterContent ReadPoster(const Film& film)
{
    return film.Content;
}

class Films : public mvvm::NotifyObject {
public:
    mvvm::ObservableCollection<std::shared_ptr<Film>>& Items() { return items_; }
    std::optional<std::string> SectionTitle() const { return "Films"; }
    std::shared_ptr<mvvm::ICommand> ItemSelectedCommand() const { return nullptr; }
    std::shared_ptr<mvvm::ICommand> ItemOptionsCommand() const { return nullptr; }
    async::Task<void> SearchAsync(std::string) { co_return; }
    async::Task<void> ResetSearchAsync() { co_return; }

private:
    mvvm::ObservableCollection<std::shared_ptr<Film>> items_;
};

std::vector<std::uint8_t> Png(int index)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 300);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, (index % 8) / 8.0, 0.3, 0.6);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto bytes = render::PngBytes(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// Serves the pictures from memory, so the first sight of each is a "download" without network.
class MemoryFetcher : public ui::ImageFetcher {
public:
    std::vector<std::uint8_t> fetch(const std::string& address,
                                    const async::CancellationToken&) override
    {
        const auto slash = address.rfind('/');
        return Png(std::stoi(address.substr(slash + 2)));
    }
};

std::string Address(int index)
{
    return "http://posters.invalid/p" + std::to_string(index % kDistinctPictures);
}

struct GridScreen {
    std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                  ("tavlo-poster-bench-" + std::to_string(::getpid()));
    std::shared_ptr<ui::ImageLoader> loader;
    std::shared_ptr<Films> films = std::make_shared<Films>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, kWindow});
    std::unique_ptr<ui::WindowRootHost> host;
    std::shared_ptr<channels::VodChannelsViewController<Films>> grid;
    render::Renderer renderer{kWindow, 1};

    GridScreen()
    {
        ui::ImageLoaderOptions options;
        options.cacheFolder = cache;
        loader = std::make_shared<ui::ImageLoader>(options, std::make_shared<MemoryFetcher>());
        channels::ChannelScreenServices services;
        services.Images = loader;
        channels::ChannelScreenServices::Install(services);
        std::vector<std::shared_ptr<Film>> items;
        items.reserve(kPosters);
        for (int i = 0; i < kPosters; ++i)
            items.push_back(
                std::make_shared<Film>(Film{{"Film " + std::to_string(i), Address(i), true}}));
        films->Items().AddRange(std::move(items));
        host = std::make_unique<ui::WindowRootHost>(*window, ui::UserInterfaceIdiom::Pad);
        grid = std::make_shared<channels::VodChannelsViewController<Films>>(films);
        host->setRootViewController(std::make_shared<ui::NavigationController>(grid));
        window->layoutIfNeeded();
        // Every picture once, so the measured frames take them from the memory cache.
        for (int i = 0; i < kDistinctPictures * 3; ++i)
            Frame();
        while (loader->pendingRequestCount() > 0)
            async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(1));
        renderer.render(*window);
    }
    ~GridScreen()
    {
        grid.reset();
        host.reset();
        channels::ChannelScreenServices::Install({});
        std::error_code ignored;
        std::filesystem::remove_all(cache, ignored);
    }

    void Frame()
    {
        auto& view = grid->CollectionView();
        auto offset = view.contentOffset();
        offset.y += 40;
        if (offset.y > view.contentSize().height - view.bounds().size.height)
            offset.y = 0;
        view.setContentOffset(offset);
        window->layoutIfNeeded();
        async::MainThread::Instance().RunPending();
        renderer.render(*window);
    }
};

void BM_BaselineFullRedraw(benchmark::State& state)
{
    auto window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, kWindow});
    render::Renderer renderer(kWindow, 1);
    for (auto _ : state) {
        window->setNeedsDisplay();
        renderer.render(*window);
    }
}
BENCHMARK(BM_BaselineFullRedraw)->Unit(benchmark::kMillisecond);

void BM_PosterGridScrollFrame(benchmark::State& state)
{
    GridScreen screen;
    for (auto _ : state)
        screen.Frame();
    state.counters["cells"] = double(screen.grid->CollectionView().visibleCells().size());
    state.counters["memory_hits"] = double(screen.loader->statistics().memoryHits);
}
BENCHMARK(BM_PosterGridScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace bench

BENCHMARK_MAIN();
