/*
 * Declares the film transfer service that sits between the film detail screen and the download
 * manager.
 */
#pragma once

#include "core/viewmodels/content/FilmDetailServices.h"

#include <memory>

namespace tavlo::net {
// Forward declarations are enough for the shared pointers below and keep the net headers out of
// every file that includes this one.
class IBackgroundDownloadManager;
class DownloadFolderSource;
} // namespace tavlo::net

namespace tavlo::viewmodels {

// Film downloads through the core's background download manager, into its download folder.
class FilmTransfers : public IFilmTransfers {
public:
    FilmTransfers(std::shared_ptr<net::IBackgroundDownloadManager> manager,
                  std::shared_ptr<net::DownloadFolderSource> folders);

    async::Task<std::string> GetDownloadFolderAsync() override;
    async::Task<void> StartAsync(std::string address, std::string folder, std::string fileName,
                                 std::shared_ptr<models::TransferReceiver> receiver) override;
    bool Cancel(std::string address) override;

private:
    // Neither pointer is null once construction has succeeded, because the constructor throws
    // otherwise.
    std::shared_ptr<net::IBackgroundDownloadManager> manager_;
    std::shared_ptr<net::DownloadFolderSource> folders_;
};

} // namespace tavlo::viewmodels
