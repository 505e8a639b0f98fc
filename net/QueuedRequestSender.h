#pragma once

#include "core/models/QueuedRequest.h"
#include "net/FileDownloader.h"
#include "platform/async/IDelaySource.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::net {

// The stored download that an address belongs to, as far as the queue needs it.
struct RequestLookupRecord {
    std::string Identifier;
    std::string Title;
};

// Looks a stored download up by its address (the data layer implements it).
class IRequestLookup {
public:
    virtual ~IRequestLookup() = default;
    virtual async::Task<std::optional<RequestLookupRecord>>
    FindByAddressAsync(std::string address) = 0;
};

// A local notification about a download's outcome.
struct DownloadNotification {
    std::string Identifier;
    std::string Title;
    std::string Subtitle;
    std::string Body;
    int Badge = 0;
};

// Shows a notification (the device layer implements it).
class IDownloadNotificationSink {
public:
    virtual ~IDownloadNotificationSink() = default;
    virtual async::Task<void> ShowAsync(DownloadNotification notification) = 0;
};

// Localized text by name.
class ITextSource {
public:
    virtual ~ITextSource() = default;
    virtual std::string GetText(const std::string& name) = 0;
};

// The download queue: downloads run one at a time, in arrival order.
class IQueuedRequestSender {
public:
    virtual ~IQueuedRequestSender() = default;
    virtual std::shared_ptr<models::QueuedRequest>
    Enqueue(std::string address, std::string folder, std::string fileName,
            std::shared_ptr<models::TransferReceiver> receiver) = 0;
    virtual std::shared_ptr<models::QueuedRequest>
    FindRequest(const std::string& address) const = 0;
    virtual std::shared_ptr<models::TransferReceiver>
    FindReceiver(const std::string& address) const = 0;
    virtual void Cancel(const std::string& address) = 0;
};

// One loop on the task pool hands the queued downloads to the downloader, one at a time. A
// download that fails or is cancelled reports Failed or Cancelled and the loop goes on. When idle
// the loop waits up to 500 ms on `delaySource` (the machine's clock when none is given), and an
// Enqueue wakes it at once. Any thread may call the operations.
class QueuedRequestSender : public IQueuedRequestSender {
public:
    static constexpr const char* kCancelledTitleName = "DownloadCancelled";

    QueuedRequestSender(std::shared_ptr<IFileDownloader> downloader,
                        std::shared_ptr<IRequestLookup> requestLookup,
                        std::shared_ptr<IDownloadNotificationSink> notificationSink,
                        std::shared_ptr<ITextSource> textSource,
                        std::shared_ptr<base::ILogger> logger,
                        std::shared_ptr<async::IDelaySource> delaySource = nullptr);
    // Stops the loop; a running download is cancelled.
    ~QueuedRequestSender() override;

    // The file name is reduced to one safe component inside `folder`. The same address may be
    // queued several times.
    std::shared_ptr<models::QueuedRequest>
    Enqueue(std::string address, std::string folder, std::string fileName,
            std::shared_ptr<models::TransferReceiver> receiver) override;
    // The running item when its address matches, else the first queued one.
    std::shared_ptr<models::QueuedRequest> FindRequest(const std::string& address) const override;
    std::shared_ptr<models::TransferReceiver>
    FindReceiver(const std::string& address) const override;
    // Cancels the item (it reports Cancelled once), then in the background looks the stored
    // download up and shows a notification about it.
    void Cancel(const std::string& address) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tavlo::net
