#include "app/channels/posters/VodChannelCollectionViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "app/channels/tests/ChannelTestDoubles.h"
#include "platform/ui/images/ImageLoader.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavlo::channels {
namespace {

using testdoubles::PosterItem;

std::string Png(int side)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.8, 0.3, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(surface);
    return out;
}

// Serves posters on 127.0.0.1: /held.png only once released, /quick.png at once.
class PosterServer {
public:
    PosterServer()
    {
        server_.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            heldStarted_ = true;
            changed_.wait(lock, [this] { return released_; });
            res.set_content(Png(8), "image/png");
        });
        server_.Get("/quick.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(16), "image/png");
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~PosterServer()
    {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool HeldStarted()
    {
        std::lock_guard lock(mutex_);
        return heldStarted_;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool heldStarted_ = false, released_ = false;
};

std::shared_ptr<PosterItem> Poster(std::string title, std::optional<std::string> address)
{
    const bool hasImage = address.has_value();
    return std::make_shared<PosterItem>(
        PosterItem{{std::move(title), std::move(address), hasImage}});
}

TEST(VodChannelCollectionViewCell, ShowsTheEmptyPosterWithTheTitleUntilThereIsArtwork)
{
    testdoubles::ScopedChannelServices scope;
    VodChannelCollectionViewCell cell;
    cell.SetItem(Poster("The Long Road", std::nullopt));
    auto* empty = dynamic_cast<DrawnEmptyPosterView*>(&cell.EmptyPosterView());
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->PosterText(), "The Long Road");
    EXPECT_TRUE(cell.PosterView().isHidden());

    cell.prepareForReuse();
    cell.SetItem(Poster("Night Train", "http://127.0.0.1:1/night-train.jpg"));
    EXPECT_TRUE(empty->isHidden());
    EXPECT_FALSE(cell.PosterView().isHidden());
    EXPECT_EQ(cell.PosterView().ImageAddress(), "http://127.0.0.1:1/night-train.jpg");
}

TEST(VodChannelCollectionViewCell, UsesTheApplicationsEmptyPosterWhenGiven)
{
    auto services = testdoubles::ScopedChannelServices::Defaults();
    auto text = std::make_shared<std::string>();
    services.MakeEmptyPoster = [text] {
        return EmptyPoster{std::make_shared<ui::View>(),
                           [text](const std::string& title) { *text = title; }};
    };
    testdoubles::ScopedChannelServices scope(services);
    VodChannelCollectionViewCell cell;
    cell.SetItem(Poster("Harbour Lights", std::nullopt));
    EXPECT_EQ(*text, "Harbour Lights");
}

class PosterLoadTest : public ::testing::Test {
protected:
    PosterLoadTest()
    {
        ui::ImageLoaderOptions options;
        options.cacheFolder = folder / "images";
        loader = std::make_shared<ui::ImageLoader>(options);
        auto services = testdoubles::ScopedChannelServices::Defaults();
        services.Images = loader;
        scope.emplace(services);
    }

    tavlo::testing::TempDir folder;
    PosterServer server;
    std::shared_ptr<ui::ImageLoader> loader;
    std::optional<testdoubles::ScopedChannelServices> scope;
};

TEST_F(PosterLoadTest, AReusedCellCancelsTheLoadOfItsPreviousPoster)
{
    auto cell = std::make_shared<VodChannelCollectionViewCell>();
    cell->SetItem(Poster("Held", server.Address("/held.png")));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return server.HeldStarted(); }));
    EXPECT_EQ(loader->pendingRequestCount(), 1u);

    cell->prepareForReuse();
    EXPECT_EQ(loader->pendingRequestCount(), 0u) << "reuse cancels the running load";
    cell->SetItem(Poster("Quick", server.Address("/quick.png")));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] {
        const auto& image = cell->PosterView().image();
        return image && image->pixelWidth() == 16;
    }));

    // The held answer arriving late must not replace the new poster.
    server.Release();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return loader->pendingRequestCount() == 0; }));
    for (int turn = 0; turn < 20; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    EXPECT_EQ(cell->PosterView().image()->pixelWidth(), 16);
}

} // namespace
} // namespace tavlo::channels
