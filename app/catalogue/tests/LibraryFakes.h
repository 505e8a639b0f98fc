/*
 * Implements the library's service interfaces with answers that are either fixed or simply the
 * caller's own argument. The classes hold no state and share none, so one object can serve several
 * screens and the order of calls does not matter. The asynchronous methods finish without awaiting
 * anything and ignore their cancellation tokens.
 */
#pragma once

#include "core/app/jobs/DownloadServices.h"
#include "core/viewmodels/content/FilmDetailServices.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "core/viewmodels/items/ITransferRegistry.h"
#include "core/viewmodels/items/PictureLookup.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

// Quiet stand-ins for the services behind the library's items and the film detail: nothing is
// found, stores answer what they were given, transfers and openings do nothing. For the screens'
// tests and the gallery, which show the screens without a database or a network.
namespace tavlo::catalogue::fakes {

// Answers each lookup with no picture and a short text in its place, so a screen under test takes
// its path for a missing picture.
class NoPictures : public viewmodels::IPictureLookup {
public:
    async::Task<viewmodels::PictureLookupResult>
    LookupPictureAsync(std::string, async::CancellationToken, std::optional<std::int32_t>,
                       std::optional<std::int32_t>, std::optional<std::int32_t>) override
    {
        co_return viewmodels::PictureLookupResult{std::nullopt, "no lookup"};
    }
};

// Hands the model back exactly as it came and keeps nothing: no identifier is assigned, and a
// later read cannot find it.
class EchoStore : public viewmodels::IChannelModelStore {
public:
    async::Task<models::ChannelModel> SaveAsync(models::ChannelModel model,
                                                async::CancellationToken, bool) override
    {
        co_return model;
    }
};

// A null receiver for any key tells the caller that no transfer is under way.
class NoTransfers : public viewmodels::ITransferRegistry {
public:
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string) override { return nullptr; }
};

// Answers with an empty optional, so an item looks as if it had never been downloaded.
class NoDownloads : public viewmodels::IDownloadLookup {
public:
    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

// The answer is an empty std::any. A caller has to check for that, because casting it to a value
// type throws std::bad_any_cast.
class NoLinks : public viewmodels::ILinkedRecordSource {
public:
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        co_return std::any();
    }
};

class FixedPictureBase : public viewmodels::IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return std::string(); }
};

// Like EchoStore, but for download records: the saved model comes back unchanged.
class EchoDownloadSaver : public app::IDownloadSaver {
public:
    async::Task<models::DownloadModel> SaveAsync(models::DownloadModel model,
                                                 async::CancellationToken, bool) override
    {
        co_return model;
    }
};

// The folder is just a name to hand on, as StartAsync returns at once and writes nothing there.
// The receiver it is given gets no progress and no completion from here.
class IdleFilmTransfers : public viewmodels::IFilmTransfers {
public:
    async::Task<std::string> GetDownloadFolderAsync() override { co_return "/tmp"; }
    async::Task<void> StartAsync(std::string, std::string, std::string,
                                 std::shared_ptr<models::TransferReceiver>) override
    {
        co_return;
    }
    // False because there is never a running transfer to stop.
    bool Cancel(std::string) override { return false; }
};

// Gives the same suffix whatever it is asked about, so file names built from it are predictable.
class Mp4Suffix : public viewmodels::IFileSuffixProvider {
public:
    std::string GetFileSuffix(std::string) override { return ".mp4"; }
};

// Drops the request without recording it; a test that needs to see what was opened has to use a
// command or service that records.
class NoOpening : public viewmodels::IOpenService {
public:
    async::Task<void> OpenAsync(viewmodels::OpenRequest, async::CancellationToken) override
    {
        co_return;
    }
};

} // namespace tavlo::catalogue::fakes
