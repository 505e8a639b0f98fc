/*
 * setImage files a request under the view's pointer with a fresh generation number and starts a
 * coroutine that awaits loadImage. That runs load, which goes through the caches and the fetcher
 * held in the shared State. When the result arrives, the coroutine touches the view only if its
 * generation is still the one on file. cancelRequest stops the token and drops the entry, so a
 * late result finds nothing to update.
 */
#include "platform/ui/images/ImageLoader.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/RunOn.h"
#include "platform/base/Logger.h"
#include "platform/base/Redaction.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/Downsampling.h"

#include <fmt/format.h>

namespace tavlo::ui {

namespace {

std::shared_ptr<base::ILogger> LoaderLogger()
{
    return base::FallbackLogger("ui.images");
}

std::shared_ptr<base::IClock> ClockOrSystem(std::shared_ptr<base::IClock> clock)
{
    return clock ? std::move(clock) : std::make_shared<base::SystemClock>();
}

} // namespace

ImageLoader::ImageLoader(ImageLoaderOptions options, std::shared_ptr<ImageFetcher> fetcher)
    : state_(std::make_shared<State>(
          std::move(fetcher), options.memoryLimitBytes,
          DiskImageCache(options.cacheFolder, ClockOrSystem(options.clock), options.expiry)))
{}

// The stop requests make loads still running end as Cancelled. The coroutines hold weak pointers
// to alive_, which expire as the members are destroyed, and that tells them not to use the loader
// again.
ImageLoader::~ImageLoader()
{
    *alive_ = false;
    for (auto& [view, request] : requests_)
        request.source.request_stop();
}

// The size is part of the key because images are stored in memory already scaled down: one address
// shown at 64 by 64 and at 128 by 128 has two entries.
std::string ImageLoader::memoryKey(const std::string& address, Size size)
{
    return fmt::format("{}#{}x{}", address, size.width, size.height);
}

async::Task<std::shared_ptr<Image>> ImageLoader::loadImage(std::string address, Size target,
                                                           async::CancellationToken token)
{
    return load(state_, std::move(address), target, std::move(token));
}

// The work holds the caches by shared pointer, so a loader destroyed mid-load leaves nothing
// dangling on the pool.
async::Task<std::shared_ptr<Image>> ImageLoader::load(std::shared_ptr<State> state,
                                                      std::string address, Size target,
                                                      async::CancellationToken token)
{
    // Asked before any cache, so an address the fetcher refuses is not answered from an earlier
    // load.
    if (!state->fetcher->accepts(address))
        throw ImageFetchError(fmt::format("ImageLoader: the address \"{}\" is not loaded",
                                          base::RedactAddress(address)));
    const std::string key = memoryKey(address, target);
    // A hit returns without a trip to the pool and without looking at the token.
    if (auto cached = state->memory.find(key)) {
        ++state->memoryHits;
        co_return cached;
    }
    // The disk cache and decoding run on the pool; only the fetch may wait on the network.
    // The work is named before co_await: the compiler mishandles lambda temporaries inside
    // co_await expressions.
    // Only pictures from the network are kept on disk; a file of this computer is read again.
    const bool remote = ImageFetcher::isFetchableAddress(address);
    auto readDisk = [state, address, target, remote]() -> std::shared_ptr<Image> {
        if (!remote)
            return nullptr;
        // The disk holds the bytes as fetched, not the scaled pixels, so one file serves every
        // target size and is scaled here for this one.
        auto bytes = state->disk.find(address);
        if (!bytes)
            return nullptr;
        try {
            auto image = Downsample(Image::decode(*bytes, base::RedactAddress(address)), target);
            ++state->diskHits;
            return image;
        } catch (const std::runtime_error&) {
            // A damaged entry is fetched again.
            state->disk.remove(address);
            return nullptr;
        }
    };
    auto fromDisk = co_await async::RunOnPool(std::move(readDisk));
    // A stop request during the disk read takes effect here, before the result enters memory or a
    // fetch begins.
    async::ThrowIfCancellationRequested(token);
    if (fromDisk) {
        state->memory.insert(key, fromDisk);
        co_return fromDisk;
    }
    auto fetch = [state, address, target, token, remote] {
        auto bytes = state->fetcher->fetch(address, token);
        // Counted once the bytes have arrived, so a failed fetch is left out but one whose bytes
        // do not decode is included.
        ++state->fetches;
        auto image = Downsample(Image::decode(bytes, base::RedactAddress(address)), target);
        // Only bytes that decode are kept.
        if (remote)
            state->disk.store(address, bytes);
        return image;
    };
    auto fetched = co_await async::RunOnPool(std::move(fetch));
    // A load cancelled after its fetch finished throws here and skips memory, though a remote
    // image may already be on disk for the next load.
    async::ThrowIfCancellationRequested(token);
    state->memory.insert(key, fetched);
    co_return fetched;
}

// The view keeps the picture it shows, and the completion of the stopped request still runs, with
// Cancelled.
void ImageLoader::cancelRequest(const ImageView& view)
{
    if (auto it = requests_.find(&view); it != requests_.end()) {
        it->second.source.request_stop();
        requests_.erase(it);
    }
}

void ImageLoader::setImage(const std::shared_ptr<ImageView>& view, std::string address,
                           ImageRequestOptions options,
                           std::function<void(ImageLoadOutcome)> completion)
{
    // This has to come before the new entry is stored: assigning over the old one would drop its
    // source without stopping it, and that load would run on.
    cancelRequest(*view);
    view->setImage(options.placeholder);
    const std::uint64_t generation = nextGeneration_++;
    auto& request = requests_[view.get()] = Request{generation, {}};
    const auto token = request.source.get_token();
    std::weak_ptr<ImageView> weakView = view;
    std::weak_ptr<bool> alive = alive_;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine frame, while captures live in the lambda object, which is gone once setImage
    // returns and the coroutine may still be suspended.
    auto run = [](ImageLoader* self, std::weak_ptr<bool> alive, std::weak_ptr<ImageView> weakView,
                  std::string address, ImageRequestOptions options, std::uint64_t generation,
                  async::CancellationToken token,
                  std::function<void(ImageLoadOutcome)> completion) -> async::Task<void> {
        std::shared_ptr<Image> image;
        ImageLoadOutcome outcome = ImageLoadOutcome::Loaded;
        try {
            image = co_await self->loadImage(address, options.targetPixelSize, token);
        } catch (const async::OperationCanceledError&) {
            outcome = ImageLoadOutcome::Cancelled;
        } catch (const std::exception& e) {
            outcome = ImageLoadOutcome::Failed;
            LoaderLogger()->Debug("image not loaded: {}", e.what());
        }
        // Overrides Loaded and Failed, so a result that comes in after a stop request is still
        // reported as Cancelled. From here on `self` may be used only where the loader is known to
        // be alive.
        if (alive.expired() || token.stop_requested())
            outcome = ImageLoadOutcome::Cancelled;
        auto view = weakView.lock();
        // With the view gone its pointer can no longer be looked up, and a new view may have been
        // created at the same address. Matching by generation removes this request's entry and
        // leaves a newer one alone.
        if (!view && !alive.expired())
            std::erase_if(self->requests_,
                          [&](const auto& entry) { return entry.second.generation == generation; });
        // An outcome other than Cancelled also means the loader was alive at the check above, so
        // `self` can be used here.
        if (outcome != ImageLoadOutcome::Cancelled && view) {
            // Only the latest request of a view may touch it.
            auto it = self->requests_.find(view.get());
            if (it != self->requests_.end() && it->second.generation == generation) {
                // Erased before completion runs, so pendingRequestCount no longer includes this
                // request by then.
                self->requests_.erase(it);
                view->setImage(
                    outcome == ImageLoadOutcome::Loaded
                        ? image
                        : (options.failureImage ? options.failureImage : options.placeholder));
            }
        }
        // Runs for every outcome, even if the view has gone; in that case the outcome can still be
        // Loaded though nothing was shown.
        if (completion)
            completion(outcome);
    };
    async::FireAndForget(run(this, alive, weakView, std::move(address), std::move(options),
                             generation, token, std::move(completion)),
                         LoaderLogger());
}

} // namespace tavlo::ui
