/*
 * Finds a picture for a playlist item that lacks one. FindAndStoreAsync passes the loader's
 * services to the static RunAsync, which asks the lookup, writes the address it gets into the
 * caller's model and then saves that model through the store. Without a result it stops before the
 * store is touched.
 */
#include "core/viewmodels/items/EntityPictureLoader.h"

#include "core/models/ChannelModelFields.h"

#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

// Turns a negative number into "no number": -1 becomes nullopt, while 0 and 5 pass through.
std::optional<std::int32_t> NotNegative(std::optional<std::int32_t> number)
{
    if (number && *number >= 0)
        return number;
    return std::nullopt;
}

} // namespace

EntityPictureLoader::EntityPictureLoader(std::shared_ptr<IPictureLookup> lookup,
                                         std::shared_ptr<IChannelModelStore> store,
                                         std::shared_ptr<base::ILogger> logger)
    : lookup_(std::move(lookup)), store_(std::move(store)), logger_(std::move(logger))
{
    if (!lookup_ || !store_ || !logger_)
        throw std::invalid_argument("EntityPictureLoader needs a lookup, a store and a logger");
}

async::Task<std::shared_ptr<models::ChannelModel>>
EntityPictureLoader::FindAndStoreAsync(std::shared_ptr<models::ChannelModel> model,
                                       async::CancellationToken token) const
{
    // RunAsync is static and takes the shared pointers by value, so its coroutine frame owns
    // copies of them and never reads a member of this loader.
    return RunAsync(lookup_, store_, logger_, std::move(model), std::move(token));
}

async::Task<std::shared_ptr<models::ChannelModel>> EntityPictureLoader::RunAsync(
    std::shared_ptr<IPictureLookup> lookup, std::shared_ptr<IChannelModelStore> store,
    std::shared_ptr<base::ILogger> logger, std::shared_ptr<models::ChannelModel> model,
    async::CancellationToken token)
{
    // Used in log lines only. The search text below falls back to the alternative name when the
    // name is absent; a name that is present but empty is still searched for.
    const std::string name = Name(*model).value_or("");
    logger->Debug("Looking up a picture for {}", name);
    const auto searchText =
        Name(*model) ? *Name(*model) : AlternativeName(*model).value_or(std::string());
    auto result =
        co_await lookup->LookupPictureAsync(searchText, token, NotNegative(EpisodeNumber(*model)),
                                            NotNegative(SeasonNumber(*model)), std::nullopt);
    // A lookup that ignored the token must not write into an item that stopped loading.
    async::ThrowIfCancellationRequested(token);
    if (!result.Value) {
        logger->Warning("No picture for {}: {}", name, result.ToString());
        co_return nullptr;
    }
    logger->Debug("Found a picture for {}", name);
    PictureAddress(*model) = result.Value;
    logger->Debug("Storing the picture of {}", name);
    auto stored = co_await store->SaveAsync(*model, token, true);
    // The answer is a new object built from what the store returned, not the caller's `model`.
    co_return std::make_shared<models::ChannelModel>(std::move(stored));
}

} // namespace tavlo::viewmodels
