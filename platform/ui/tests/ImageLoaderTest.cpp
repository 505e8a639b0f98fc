/*
 * Runs ImageLoader against a small HTTP server on this machine that makes its pictures on the fly.
 * The server's request count and the loader's statistics show whether a picture came from memory,
 * disk or the network. Loaders made by one test share a cache folder and a hand-moved clock, so
 * replacing the loader imitates a restart and advancing the clock ages the stored files. Tests of
 * loadImage block on SyncWait, while tests of setImage must keep running main-thread work until
 * the outcome callback arrives. The last test checks the memory cache alone.
 */
#include "platform/ui/images/ImageLoader.h"

#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/Downsampling.h"
#include "testing/TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace tavlo::ui {
namespace {

// Paints one solid colour and encodes it as PNG in memory. The size is what the tests use to
// recognise a picture after loading.
std::string Png(int w, int h, double red)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, red, 0.2, 0.4);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    // cairo hands over the encoded data in pieces, so the callback appends each one to the string
    // passed as the closure.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// Serves pictures on 127.0.0.1, counts the requests for each, and holds /slow until released.
class PictureServer {
public:
    // Routes are registered before the thread starts listening, and the port is bound first so
    // that address() is valid as soon as the constructor returns. The loop at the end waits until
    // the server is running, so neither a request nor stop() can come too early.
    PictureServer()
    {
        server_.Get("/poster.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(Png(32, 16, 1), "image/png");
        });
        server_.Get("/other.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(Png(4, 4, 0), "image/png");
        });
        // Announces its arrival, then sleeps until release(). Waiting gives up the mutex, which
        // lets slowRequestStarted() and release() take it meanwhile; a release that came first
        // makes the wait return at once.
        server_.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            slowStarted_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            res.set_content(Png(4, 4, 1), "image/png");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Claims to be a PNG and arrives successfully, so the failure it causes comes from
        // decoding and not from the transfer.
        server_.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        // A cancelled client leaves its connection behind; do not keep it open.
        server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~PictureServer()
    {
        // Must come before stop() and join(): a handler still waiting in /slow.png would otherwise
        // keep the server from finishing.
        release();
        server_.stop();
        thread_.join();
    }
    std::string address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int hits() const { return hits_; }
    bool slowRequestStarted()
    {
        std::lock_guard lock(mutex_);
        return slowStarted_;
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // One total for /poster.png and /other.png; the other routes do not count. It is atomic
    // because handlers run on the server's threads while a test reads it.
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both are guarded by mutex_. Neither is set back, so after one release later slow requests
    // are answered straight away.
    bool slowStarted_ = false, released_ = false;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    // Each call starts with empty memory and zeroed statistics but finds the files that an earlier
    // loader left in the same folder.
    std::unique_ptr<ImageLoader> makeLoader()
    {
        ImageLoaderOptions options;
        options.cacheFolder = folder.Path() / "images";
        options.clock = clock;
        return std::make_unique<ImageLoader>(options);
    }
    // Runs main-thread work until `done` holds (or a generous limit passes).
    template <typename F> void runUntil(F done)
    {
        // The limit runs on real time, as the manual clock stands still unless a test moves it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit)
            async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
        // A failed assertion here leaves runUntil but not the calling test. The condition is
        // evaluated again, so it must give the same answer when asked twice.
        ASSERT_TRUE(done());
    }
    tavlo::testing::TempDir folder{"tavlo-images"};
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    PictureServer server;
};

TEST_F(ImageLoaderTest, HitsMemoryThenDiskAndFetchesAgainAfterThirtyDays)
{
    const std::string address = server.address("/poster.png");
    auto loader = makeLoader();
    auto first = async::SyncWait(loader->loadImage(address, {}));
    EXPECT_EQ(first->pixelWidth(), 32);
    auto again = async::SyncWait(loader->loadImage(address, {}));
    // Compares identity: the memory cache returns the very same image object.
    EXPECT_EQ(again, first);
    EXPECT_EQ(server.hits(), 1);
    EXPECT_EQ(loader->statistics().memoryHits, 1u);

    // A new run: memory is empty, the disk still has it.
    clock->Advance(base::TimeSpan::FromDays(29));
    loader = makeLoader();
    EXPECT_EQ(async::SyncWait(loader->loadImage(address, {}))->pixelWidth(), 32);
    EXPECT_EQ(loader->statistics().diskHits, 1u);
    EXPECT_EQ(server.hits(), 1);

    // Age counts from when the file was stored, not from its last use: the disk hit at day 29 does
    // not extend its life, so at 29 + 1.5 = 30.5 days the picture is fetched again.
    clock->Advance(base::TimeSpan::FromDays(1.5)); // 30.5 days after it was stored
    loader = makeLoader();
    async::SyncWait(loader->loadImage(address, {}));
    // Zero because this loader is new and statistics belong to one loader; the hit at day 29 was
    // counted by the previous one.
    EXPECT_EQ(loader->statistics().diskHits, 0u);
    EXPECT_EQ(server.hits(), 2);
}

// The 32x16 poster must fit into 8x8 with its proportions kept, so the scale is the smaller of
// 8/32 and 8/16, giving 8x4. Asking for {} afterwards yields the full 32 pixels without a new
// request, so the disk holds the original and not the reduced copy.
TEST_F(ImageLoaderTest, ScalesDownToTheShownSize)
{
    auto loader = makeLoader();
    auto small = async::SyncWait(loader->loadImage(server.address("/poster.png"), {8, 8}));
    EXPECT_EQ(small->pixelWidth(), 8);
    EXPECT_EQ(small->pixelHeight(), 4);
    auto full = async::SyncWait(loader->loadImage(server.address("/poster.png"), {}));
    EXPECT_EQ(full->pixelWidth(), 32);
    EXPECT_EQ(server.hits(), 1); // the second size came from the disk
    // An image that already fits is never enlarged; the same object comes back.
    const auto same = Downsample(small, {100, 100});
    EXPECT_EQ(same, small);
}

TEST_F(ImageLoaderTest, RefusesAddressesThatAreNotHttp)
{
    // The list covers a lower-case and an upper-case file scheme, another network scheme and a
    // bare path with no scheme at all.
    auto loader = makeLoader();
    for (const std::string address :
         {"file:///etc/hostname", "FILE:/etc/hostname", "ftp://127.0.0.1/a.png", "/etc/hostname"})
        EXPECT_THROW(async::SyncWait(loader->loadImage(address, {})), ImageFetchError) << address;
    // Nor does a redirect lead there.
    EXPECT_THROW(async::SyncWait(loader->loadImage(server.address("/to-file"), {})),
                 ImageFetchError);
    // The scheme is compared without regard to case, and the static check makes no request.
    EXPECT_TRUE(ImageFetcher::isFetchableAddress("HTTPS://example.org/a.png"));
}

// Stands for a fetcher that also reads pictures of this computer (the bundled demo's).
class LocalPictureFetcher : public ImageFetcher {
public:
    // Widens the base rule rather than replacing it, so http addresses are still accepted and ftp
    // is still refused.
    bool accepts(const std::string& address) const override
    {
        return address.starts_with("file://") || ImageFetcher::accepts(address);
    }
    std::vector<std::uint8_t> fetch(const std::string& address,
                                    const async::CancellationToken& token) override
    {
        if (!address.starts_with("file://"))
            return ImageFetcher::fetch(address, token);
        // Nothing is read from the disk: each file address gets the same 8x6 picture, a size the
        // server does not use.
        const std::string png = Png(8, 6, 0.5);
        return {png.begin(), png.end()};
    }
};

// The fetcher decides what may be loaded, but what it accepts is not all stored: the local picture
// is shown and stays out of the disk cache, while the remote one is found there.
TEST_F(ImageLoaderTest, LoadsWhatItsFetcherAcceptsAndKeepsOnlyNetworkPicturesOnDisk)
{
    ImageLoaderOptions options;
    options.cacheFolder = folder.Path() / "images";
    options.clock = clock;
    ImageLoader loader(options, std::make_shared<LocalPictureFetcher>());
    auto view = std::make_shared<ImageView>();
    std::vector<ImageLoadOutcome> outcomes;
    const std::string local = "file:///demo/logos/news.png";
    loader.setImage(view, local, {}, [&](ImageLoadOutcome o) { outcomes.push_back(o); });
    runUntil([&] { return outcomes.size() == 1; });
    EXPECT_EQ(outcomes.back(), ImageLoadOutcome::Loaded);
    // Stops the test here if no image was set, since the next line dereferences it.
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 8);
    EXPECT_FALSE(loader.diskCache().find(local));

    const auto remote = server.address("/poster.png");
    loader.setImage(view, remote, {}, [&](ImageLoadOutcome o) { outcomes.push_back(o); });
    runUntil([&] { return outcomes.size() == 2; });
    EXPECT_EQ(outcomes.back(), ImageLoadOutcome::Loaded);
    EXPECT_TRUE(loader.diskCache().find(remote));
    // What the fetcher does not take is refused before anything is read.
    EXPECT_THROW(async::SyncWait(loader.loadImage("ftp://127.0.0.1/a.png", {})), ImageFetchError);
}

TEST_F(ImageLoaderTest, ViewShowsPlaceholderThenImageOrFailureImage)
{
    auto loader = makeLoader();
    auto view = std::make_shared<ImageView>();
    ImageRequestOptions options;
    options.placeholder = Image::filled(1, 1, 0xff888888);
    options.failureImage = Image::filled(2, 2, 0xffff0000);
    std::vector<ImageLoadOutcome> outcomes;
    loader->setImage(view, server.address("/poster.png"), options,
                     [&](ImageLoadOutcome o) { outcomes.push_back(o); });
    // No main-thread work has run yet, so setImage itself must put the placeholder in place before
    // it returns.
    EXPECT_EQ(view->image(), options.placeholder);
    runUntil([&] { return outcomes.size() == 1; });
    EXPECT_EQ(view->image()->pixelWidth(), 32);

    // Two kinds of failure with the same result: the first path delivers bytes that cannot be
    // decoded, the second has no route and gets a 404.
    for (const std::string path : {"/broken.png", "/missing.png"}) {
        const std::size_t before = outcomes.size();
        loader->setImage(view, server.address(path), options,
                         [&](ImageLoadOutcome o) { outcomes.push_back(o); });
        runUntil([&] { return outcomes.size() == before + 1; });
        EXPECT_EQ(outcomes.back(), ImageLoadOutcome::Failed) << path;
        EXPECT_EQ(view->image(), options.failureImage) << path;
    }
    // A refused address does not throw from setImage; it reports Failed through the callback and
    // shows the failure image like the others.
    loader->setImage(view, "file:///etc/hostname", options,
                     [&](ImageLoadOutcome o) { outcomes.push_back(o); });
    runUntil([&] { return outcomes.size() == 4; });
    EXPECT_EQ(outcomes.back(), ImageLoadOutcome::Failed);
    EXPECT_EQ(view->image(), options.failureImage);
}

TEST_F(ImageLoaderTest, ReusedViewCancelsItsEarlierRequest)
{
    auto loader = makeLoader();
    auto cell = std::make_shared<ImageView>();
    std::vector<std::string> outcomes;
    // Makes a callback that labels its outcome. The name is captured by copy because the parameter
    // is gone by the time the callback runs.
    auto record = [&](std::string name) {
        return [&, name](ImageLoadOutcome o) {
            outcomes.push_back(name + (o == ImageLoadOutcome::Loaded      ? " loaded"
                                       : o == ImageLoadOutcome::Cancelled ? " cancelled"
                                                                          : " failed"));
        };
    };
    loader->setImage(cell, server.address("/slow.png"), {}, record("slow"));
    // Waiting for the server to see the request ensures that the next setImage cancels a transfer
    // already under way.
    runUntil([&] { return server.slowRequestStarted(); });
    loader->setImage(cell, server.address("/other.png"), {}, record("other"));
    // Both outcomes must arrive while /slow.png is still held, so cancelling cannot depend on the
    // server's answer.
    runUntil([&] { return outcomes.size() == 2; });
    server.release();
    // The cancelled transfer stops at libcurl's next progress call, so either may end first.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"other loaded", "slow cancelled"}));
    EXPECT_EQ(cell->image()->pixelWidth(), 4);
    EXPECT_EQ(loader->pendingRequestCount(), 0u);
}

// Destroying the loader during a transfer must not swallow the callback: it still runs, with
// Cancelled, and the view is left without an image.
TEST_F(ImageLoaderTest, ALoaderGoneMidLoadReportsACancelledLoad)
{
    auto loader = makeLoader();
    auto cell = std::make_shared<ImageView>();
    std::optional<ImageLoadOutcome> outcome;
    loader->setImage(cell, server.address("/slow.png"), {},
                     [&](ImageLoadOutcome o) { outcome = o; });
    runUntil([&] { return server.slowRequestStarted(); });
    loader.reset();
    server.release();
    runUntil([&] { return outcome.has_value(); });
    EXPECT_EQ(outcome, ImageLoadOutcome::Cancelled);
    EXPECT_EQ(cell->image(), nullptr);
}

TEST(MemoryImageCache, DropsTheLeastRecentlyUsedBeyondItsLimit)
{
    // An image costs width x height x 4 bytes, so 4x4 takes 64 and the limit of 192 holds exactly
    // three.
    MemoryImageCache cache(3 * 16 * 4); // three 4x4 images
    for (const char* key : {"a", "b", "c"})
        cache.insert(key, Image::filled(4, 4, 0xff000000));
    // Looking an entry up counts as using it. That leaves "b" as the oldest, so it is the one
    // dropped when "d" would raise the total to 256 bytes.
    ASSERT_NE(cache.find("a"), nullptr); // "a" is now the most recent
    cache.insert("d", Image::filled(4, 4, 0xff000000));
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(cache.count(), 3u);
    // 64 x 64 x 4 = 16384 bytes exceeds the whole limit, so the image is not kept and the total
    // stays within 192.
    cache.insert("huge", Image::filled(64, 64, 0xff000000));
    EXPECT_EQ(cache.find("huge"), nullptr);
    EXPECT_LE(cache.sizeInBytes(), 3u * 16 * 4);
}

} // namespace
} // namespace tavlo::ui
