#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/images/DiskImageCache.h"
#include "platform/ui/images/ImageFetcher.h"
#include "platform/ui/images/MemoryImageCache.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tavlo::ui {

class ImageView;

struct ImageLoaderOptions {
    // Where fetched images are kept between runs (the application's cache folder).
    std::filesystem::path cacheFolder;
    // Decides when disk entries expire; the system clock when unset.
    std::shared_ptr<base::IClock> clock;
    std::size_t memoryLimitBytes = 64 * 1024 * 1024;
    base::TimeSpan expiry = DiskImageCache::kDefaultExpiry;
};

struct ImageRequestOptions {
    // Shown at once while loading, and after a failure when no failure image is given.
    std::shared_ptr<Image> placeholder;
    std::shared_ptr<Image> failureImage;
    // The size in pixels the image is shown at; larger images are scaled down to fit it.
    // Zero keeps the full size.
    Size targetPixelSize;
};

enum class ImageLoadOutcome { Loaded, Failed, Cancelled };

// Loads pictures by address: from memory, else from the disk cache, else over HTTP(S), decoding
// and scaling down on the task pool. A view that gets a new address (a reused cell) cancels what
// it was loading before. Main thread only, except where noted.
class ImageLoader {
public:
    explicit ImageLoader(ImageLoaderOptions options,
                         std::shared_ptr<ImageFetcher> fetcher = std::make_shared<ImageFetcher>());
    ~ImageLoader();

    // The image for `address` at `targetPixelSize`; throws ImageFetchError, the decoder's
    // std::runtime_error, or OperationCanceledError.
    async::Task<std::shared_ptr<Image>> loadImage(std::string address, Size targetPixelSize,
                                                  async::CancellationToken token = {});

    // Shows the placeholder in `view` now and the image when it arrives. `completion` runs on
    // the main thread with the outcome.
    void setImage(const std::shared_ptr<ImageView>& view, std::string address,
                  ImageRequestOptions options = {},
                  std::function<void(ImageLoadOutcome)> completion = {});
    void cancelRequest(const ImageView& view);
    std::size_t pendingRequestCount() const { return requests_.size(); }

    MemoryImageCache& memoryCache() { return state_->memory; }
    DiskImageCache& diskCache() { return state_->disk; }

    // Counted from any thread.
    struct Statistics {
        std::size_t memoryHits = 0, diskHits = 0, fetches = 0;
    };
    Statistics statistics() const
    {
        return {state_->memoryHits, state_->diskHits, state_->fetches};
    }

private:
    struct State {
        State(std::shared_ptr<ImageFetcher> f, std::size_t memoryLimit, DiskImageCache d)
            : fetcher(std::move(f)), memory(memoryLimit), disk(std::move(d))
        {}
        std::shared_ptr<ImageFetcher> fetcher;
        MemoryImageCache memory;
        DiskImageCache disk;
        std::atomic<std::size_t> memoryHits{0}, diskHits{0}, fetches{0};
    };
    static async::Task<std::shared_ptr<Image>> load(std::shared_ptr<State> state,
                                                    std::string address, Size target,
                                                    async::CancellationToken token);
    struct Request {
        std::uint64_t generation;
        async::CancellationTokenSource source;
    };
    static std::string memoryKey(const std::string& address, Size targetPixelSize);
    std::shared_ptr<State> state_;
    std::map<const ImageView*, Request> requests_;
    std::uint64_t nextGeneration_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tavlo::ui
