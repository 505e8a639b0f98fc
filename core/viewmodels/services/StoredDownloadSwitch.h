#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tavlo::viewmodels {

// Whether downloads are on, as the downloads settings page stores it (the folder record's
// switch). The answer is kept in memory and read again from the store after every change of the
// settings records; until the first read has finished, downloads count as off, and a read that
// changes the answer tells the subscribers (on the main thread). Any thread.
class StoredDownloadSwitch : public IDownloadSettings {
public:
    StoredDownloadSwitch(std::shared_ptr<app::ISettingsRecords> records,
                         std::shared_ptr<IRecordService> changes,
                         std::shared_ptr<base::ILoggerFactory> loggers);

    bool IsEnabled() const override { return state_->Enabled.load(); }
    [[nodiscard]] base::Subscription SubscribeChanged(std::function<void()> handler) override;

private:
    void Refresh();
    struct State {
        std::atomic<bool> Enabled = false;
        // Counts the reads started; only the newest read may set the answer.
        std::atomic<std::uint64_t> Reads = 0;
        base::Event<> Changed;
    };
    static async::Task<void> ReadAsync(std::shared_ptr<app::ISettingsRecords> records,
                                       std::shared_ptr<State> state, std::uint64_t read);

    std::shared_ptr<app::ISettingsRecords> records_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription changed_;
};

} // namespace tavlo::viewmodels
