#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/DownloadModel.h"
#include "core/models/TransferReceiver.h"
#include "core/viewmodels/items/ItemDetails.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The services of the film detail screen beside the stores it shares with the lists. The
// application implements them over the download manager and the film catalogue; tests use
// fakes.

// Where films are downloaded to, and the transfers that bring them there.
class IFilmTransfers {
public:
    virtual ~IFilmTransfers() = default;
    virtual async::Task<std::string> GetDownloadFolderAsync() = 0;
    // Transfers `address` into `folder`/`fileName`, reporting to `receiver`.
    virtual async::Task<void> StartAsync(std::string address, std::string folder,
                                         std::string fileName,
                                         std::shared_ptr<models::TransferReceiver> receiver) = 0;
    // Answers whether a transfer of that address was found.
    virtual bool Cancel(std::string address) = 0;
};

// The film's detail (title, description, links) from the film catalogue: found for a playlist
// entry, and stored so that the next opening finds it at once.
class IFilmDetailSource {
public:
    virtual ~IFilmDetailSource() = default;
    // None when the catalogue knows nothing of the film.
    virtual async::Task<std::optional<ItemDetails>> FindAsync(models::ChannelModel film,
                                                              async::CancellationToken token) = 0;
    // Answers the stored copy.
    virtual async::Task<ItemDetails> SaveAsync(ItemDetails detail,
                                               async::CancellationToken token) = 0;
};

// Hears the percentage of a film download, for the stored download it belongs to.
class IDownloadProgressSink {
public:
    virtual ~IDownloadProgressSink() = default;
    virtual async::Task<void> UpdateAsync(models::DownloadModel download, std::int32_t percent,
                                          async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
