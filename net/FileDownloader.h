#pragma once

#include "core/models/TransferReceiver.h"
#include "net/HttpClient.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::net {

// Supplies the default folder of downloads.
class DownloadFolderSource {
public:
    virtual ~DownloadFolderSource() = default;
    virtual std::string DownloadFolder() = 0;
};

// The transfer operation the download queue runs, one item at a time.
class IFileDownloader {
public:
    virtual ~IFileDownloader() = default;
    // Yields the path written, or nothing when the source answered with a failure status.
    virtual async::Task<std::optional<std::string>>
    CopyWithProgressAsync(std::string address, async::CancellationToken token, std::string path,
                          std::shared_ptr<models::TransferReceiver> receiver) = 0;
};

// Downloads one address into one file in the foreground, streaming the body through a
// 4096-byte buffer and telling the receiver Pending, Transferring, progress after every full
// buffer (when the length is known), then Completed; or Failed. Several downloads may run at
// once. The receiver is called on the task pool.
class FileDownloader : public IFileDownloader {
public:
    static constexpr std::size_t kBufferSize = 4096;

    FileDownloader(std::shared_ptr<DownloadFolderSource> folderSource,
                   std::shared_ptr<base::ILogger> logger, HttpClientHandler handler = {});

    // Folder from DownloadFolderSource when absent; a new GUID as the name when absent. The name
    // is reduced to one safe component inside the folder.
    async::Task<std::optional<std::string>>
    DownloadFileAsync(std::string address, async::CancellationToken token,
                      std::optional<std::string> folder, std::optional<std::string> fileName,
                      std::shared_ptr<models::TransferReceiver> receiver);

    // Never replaces an existing file: when `path` is taken the first free "<stem> (n).ext"
    // is written and yielded. Transport and file errors report Failed and are rethrown;
    // cancellation throws OperationCanceledError without a status (the canceller reports it)
    // and leaves the partial file.
    async::Task<std::optional<std::string>>
    CopyWithProgressAsync(std::string address, async::CancellationToken token, std::string path,
                          std::shared_ptr<models::TransferReceiver> receiver) override;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<DownloadFolderSource> folderSource_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::net
