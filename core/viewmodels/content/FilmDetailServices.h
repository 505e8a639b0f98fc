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
#include <vector>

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

// The film's detail (title, description, year, links): looked up by the key text of the film's
// entry, else searched by title, and stored so that the next opening finds it by key.
class IFilmDetailSource {
public:
    virtual ~IFilmDetailSource() = default;
    // None when no detail is stored under that key.
    virtual async::Task<std::optional<ItemDetails>>
    GetByKeyAsync(std::string keyText, async::CancellationToken token) = 0;
    // The best match for a title; an episode also gives its two numbers as texts. None when
    // nothing matches.
    virtual async::Task<std::optional<ItemDetails>>
    SearchAsync(std::string title, std::optional<std::string> firstNumber,
                std::optional<std::string> secondNumber, async::CancellationToken token) = 0;
    // Stores the detail under its Key (replacing what was stored under it); answers the stored
    // copy.
    virtual async::Task<ItemDetails> SaveAsync(ItemDetails detail,
                                               async::CancellationToken token) = 0;
};

// The films shown beside a film: the other films of the group that holds it, in list order.
class IRelatedFilmSource {
public:
    virtual ~IRelatedFilmSource() = default;
    virtual async::Task<std::vector<models::ChannelModel>>
    GetRelatedAsync(models::ChannelModel film, async::CancellationToken token) = 0;
};

// Hears the percentage of a film download, for the stored download it belongs to.
class IDownloadProgressSink {
public:
    virtual ~IDownloadProgressSink() = default;
    virtual async::Task<void> UpdateAsync(models::DownloadModel download, std::int32_t percent,
                                          async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
