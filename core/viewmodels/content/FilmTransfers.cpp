/*
 * Passes film transfers on to the background download manager and takes the target folder from the
 * folder source. It holds no transfer state of its own.
 */
#include "core/viewmodels/content/FilmTransfers.h"

#include "net/BackgroundDownloadManager.h"
#include "net/FileDownloader.h"

#include <stdexcept>

namespace tavlo::viewmodels {

FilmTransfers::FilmTransfers(std::shared_ptr<net::IBackgroundDownloadManager> manager,
                             std::shared_ptr<net::DownloadFolderSource> folders)
    : manager_(std::move(manager)), folders_(std::move(folders))
{
    // Checked once here, so the methods below use both pointers without testing them.
    if (!manager_ || !folders_)
        throw std::invalid_argument("FilmTransfers needs a download manager and a folder source");
}

async::Task<std::string> FilmTransfers::GetDownloadFolderAsync()
{
    co_return folders_->DownloadFolder();
}

async::Task<void> FilmTransfers::StartAsync(std::string address, std::string folder,
                                            std::string fileName,
                                            std::shared_ptr<models::TransferReceiver> receiver)
{
    // The local copy keeps the manager alive while the transfer is awaited, even if this object is
    // destroyed meanwhile.
    auto manager = manager_;
    co_await manager->StartDownload(std::move(address), std::move(folder), std::move(fileName),
                                    std::move(receiver));
}

bool FilmTransfers::Cancel(std::string address)
{
    // Asked before cancelling, since the cancel may drop the receiver, and before address is moved
    // away.
    const bool running = manager_->GetProgressReceiver(address) != nullptr;
    manager_->CancelDownload(std::move(address));
    return running;
}

} // namespace tavlo::viewmodels
