#pragma once

#include "net/BackgroundTransferServices.h"

#include <memory>
#include <mutex>
#include <string>

namespace tavlo::net {

// Prepares the settings of one background session and its delegate queue, once, and hands them
// to a manager. Each manager needs its own identifier: the identifier names the folder where the
// session keeps its unfinished transfers.
class BackgroundSessionHolder : public SessionSettingsProvider {
public:
    static constexpr const char* kDownloadsIdentifier = "tavlo.background.downloads";
    static constexpr const char* kRecordingsIdentifier = "tavlo.background.recordings";
    static constexpr std::int32_t kMaximumConcurrentTransfers = 5;

    explicit BackgroundSessionHolder(std::string identifier = kDownloadsIdentifier,
                                     std::shared_ptr<base::ILogger> logger = nullptr);

    device::BackgroundSessionConfiguration Configuration() override;
    std::shared_ptr<device::DelegateQueue> DelegateQueue() override;

protected:
    // The queue the session delivers its callbacks on; one serial queue by default.
    virtual std::shared_ptr<device::DelegateQueue> CreateDelegateQueue();

private:
    void Prepare();

    std::string identifier_;
    std::shared_ptr<base::ILogger> logger_;
    std::once_flag prepared_;
    device::BackgroundSessionConfiguration configuration_;
    std::shared_ptr<device::DelegateQueue> queue_;
};

} // namespace tavlo::net
