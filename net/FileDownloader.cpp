/*
 * Streams the body of an HTTP answer into a newly created file and reports the transfer's state.
 * DownloadFileAsync settles folder and name and passes the path to CopyWithProgressAsync, which
 * sends the request with a FileSink. The sink opens the file when a successful answer starts,
 * gathers data into a fixed buffer and writes it out when full. The downloader then calls Finish
 * for the remainder, and reads FailedStatus to tell a refused request from a finished file.
 */
#include "net/FileDownloader.h"

#include "platform/base/Guid.h"
#include "platform/base/Redaction.h"
#include "platform/base/SafeFileName.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tavlo::net {

namespace {
constexpr std::string_view kTag = "download";
constexpr std::size_t kFileBuffer = 1 << 20;

void Report(const std::shared_ptr<models::TransferReceiver>& receiver,
            models::TransferStatus status)
{
    if (receiver)
        receiver->ReportStatus(status);
}

// Writes the body of one download, a full buffer at a time.
class FileSink : public IHttpBodySink {
public:
    FileSink(std::string path, std::shared_ptr<models::TransferReceiver> receiver,
             async::CancellationToken token)
        : requestedPath_(std::move(path)), receiver_(std::move(receiver)), token_(std::move(token))
    {
        buffer_.reserve(FileDownloader::kBufferSize);
    }
    // Closes the file when a cancelled or failed download never got through Finish; what was
    // written stays on disk.
    ~FileSink() override { Close(); }

    bool OnResponseStart(const HttpResponseMessage& head) override
    {
        // Refused before any file is created, so a failure status leaves nothing on disk.
        if (!head.IsSuccessStatusCode()) {
            failedStatus_ = head.StatusCode;
            return false;
        }
        // The name actually reserved can differ from the requested one, so from here on path_ is
        // the one to use. Opening with "wb" reuses the file under that name.
        path_ = base::SafeFileName::CreateExclusive(requestedPath_).string();
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_)
            throw std::runtime_error("cannot open " + path_ + ": " + std::strerror(errno));
        // Each 4096-byte chunk is handed to the file before the next is taken; the larger
        // stream buffer only saves system calls.
        std::setvbuf(file_, nullptr, _IOFBF, kFileBuffer);
        // -1 stands for an unknown length, for which no percentage can be computed. The flag also
        // covers a missing receiver, which lets Flush use receiver_ without a check.
        progress_.TotalBytes = head.ContentLength ? *head.ContentLength : -1;
        reportProgress_ = progress_.TotalBytes != -1 && receiver_;
        Report(receiver_, models::TransferStatus::Transferring);
        return true;
    }

    void OnData(std::string_view bytes) override
    {
        // Cuts incoming data to the buffer size, whatever the size of the pieces: 10000 bytes into
        // an empty buffer cause two writes of 4096 and leave 1808 for later.
        while (!bytes.empty()) {
            const auto room = FileDownloader::kBufferSize - buffer_.size();
            const auto take = std::min(room, bytes.size());
            buffer_.append(bytes.data(), take);
            bytes.remove_prefix(take);
            if (buffer_.size() == FileDownloader::kBufferSize)
                Flush();
        }
    }

    // After the last chunk: writes the rest and closes the file.
    void Finish()
    {
        if (!buffer_.empty())
            Flush();
        // Closing writes out the stream's own buffer, so a full disk may show only here. The
        // handle is cleared before the call, which keeps Close from closing it a second time.
        if (file_ && std::fclose(std::exchange(file_, nullptr)) != 0)
            throw std::runtime_error("cannot finish " + path_ + ": " + std::strerror(errno));
    }

    std::optional<int> FailedStatus() const { return failedStatus_; }
    const std::string& Path() const { return path_; }

private:
    void Flush()
    {
        // Cancellation is noticed once per buffer, before its bytes are written.
        async::ThrowIfCancellationRequested(token_);
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
        progress_.BytesTransferred += std::int64_t(buffer_.size());
        buffer_.clear();
        if (reportProgress_) {
            // 4096 of 16384 bytes give 25.
            progress_.Percentage = double(progress_.BytesTransferred) * 1.0 /
                                   (double(progress_.TotalBytes) * 1.0) * 100.0;
            receiver_->ReportProgress(progress_);
        }
    }
    void Close()
    {
        if (file_)
            std::fclose(std::exchange(file_, nullptr));
    }

    std::string requestedPath_;
    std::string path_;
    std::shared_ptr<models::TransferReceiver> receiver_;
    async::CancellationToken token_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    models::TransferProgress progress_;
    bool reportProgress_ = false;
    std::optional<int> failedStatus_;
};
} // namespace

FileDownloader::FileDownloader(std::shared_ptr<DownloadFolderSource> folderSource,
                               std::shared_ptr<base::ILogger> logger, HttpClientHandler handler)
    : client_(std::make_shared<HttpClient>(handler)), folderSource_(std::move(folderSource)),
      logger_(std::move(logger))
{
    // Downloads may be long: only a stall or a dead connection ends them, not the clock.
    client_->SetTimeout(base::TimeSpan());
}

async::Task<std::optional<std::string>> FileDownloader::DownloadFileAsync(
    std::string address, async::CancellationToken token, std::optional<std::string> folder,
    std::optional<std::string> fileName, std::shared_ptr<models::TransferReceiver> receiver)
{
    // Only an absent folder or name takes the default; an empty string is passed on as given.
    const std::string directory = folder ? *folder : folderSource_->DownloadFolder();
    const std::string name = fileName ? *fileName : base::Guid::NewGuid().ToString();
    const auto path = base::SafeFileName::InFolder(directory, name).string();
    auto result = co_await CopyWithProgressAsync(std::move(address), std::move(token), path,
                                                 std::move(receiver));
    co_return result;
}

async::Task<std::optional<std::string>>
FileDownloader::CopyWithProgressAsync(std::string address, async::CancellationToken token,
                                      std::string path,
                                      std::shared_ptr<models::TransferReceiver> receiver)
{
    const auto started = std::chrono::steady_clock::now();
    // The log lines use this redacted form, while the request needs the full address.
    const auto shown = base::RedactAddress(address);
    logger_->Info("{} of {} started", kTag, shown);
    Report(receiver, models::TransferStatus::Pending);

    auto sink = std::make_shared<FileSink>(path, receiver, token);
    HttpRequestMessage request;
    request.Address = address;
    std::optional<std::string> failure;
    try {
        auto response = co_await client_->SendStreamingAsync(std::move(request), sink, token);
        // After a failure status no file was opened, so there is nothing to finish.
        if (!sink->FailedStatus())
            sink->Finish();
    } catch (const async::OperationCanceledError&) {
        // Handled apart from other errors so that the caller receives the cancellation itself and
        // not an HttpRequestError.
        logger_->Info("{} of {} was cancelled", kTag, shown);
        throw;
    } catch (const std::exception& error) {
        // Error texts can contain the address, so they are redacted before they are logged and
        // thrown on. Whatever the original type was, the caller sees an HttpRequestError.
        failure = base::RedactText(error.what());
        logger_->Error("{} of {} failed: {}", kTag, shown, *failure);
    }
    if (failure) {
        Report(receiver, models::TransferStatus::Failed);
        throw HttpRequestError(*failure);
    }
    if (const auto status = sink->FailedStatus()) {
        Report(receiver, models::TransferStatus::Failed);
        logger_->Warning("{} failed with status {}", kTag, *status);
        co_return std::nullopt;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    logger_->Info("{} of {} finished in {} ms", kTag, shown, elapsed.count());
    Report(receiver, models::TransferStatus::Completed);
    // The sink's path, not the parameter, because another name may have been chosen.
    co_return sink->Path();
}

} // namespace tavlo::net
