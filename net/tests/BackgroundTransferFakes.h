#pragma once

#include "core/models/INotificationSink.h"
#include "net/BackgroundTransferServices.h"
#include "net/FileDownloader.h"
#include "testing/Waiting.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace tavlo::net::testing {

// A session in a test folder, on a clock the test sets.
class TestSessionSettings : public SessionSettingsProvider {
public:
    TestSessionSettings(std::filesystem::path folder, std::shared_ptr<base::IClock> clock)
        : folder_(std::move(folder)), clock_(std::move(clock))
    {}
    device::BackgroundSessionConfiguration Configuration() override
    {
        auto configuration = device::BackgroundSessionConfiguration::Background("test-transfers");
        configuration.Folder = folder_;
        configuration.Clock = clock_;
        return configuration;
    }
    std::shared_ptr<device::DelegateQueue> DelegateQueue() override { return queue; }

    std::shared_ptr<device::DelegateQueue> queue = std::make_shared<device::DelegateQueue>();

private:
    std::filesystem::path folder_;
    std::shared_ptr<base::IClock> clock_;
};

class TestFolders : public DownloadFolderSource {
public:
    explicit TestFolders(std::string folder) : folder_(std::move(folder)) {}
    std::string DownloadFolder() override { return folder_; }

private:
    std::string folder_;
};

// Knows the downloads a test registers, by the address text it was given.
class TestLookup : public DownloadLookup {
public:
    async::Task<std::optional<DownloadRecordInfo>>
    FindDownloadAsync(std::string address, async::CancellationToken) override
    {
        std::lock_guard lock(mutex_);
        auto it = records.find(address);
        if (it == records.end())
            co_return std::nullopt;
        co_return it->second;
    }
    void Add(const std::string& address, DownloadRecordInfo info)
    {
        std::lock_guard lock(mutex_);
        records[address] = std::move(info);
    }

private:
    std::mutex mutex_;
    std::map<std::string, DownloadRecordInfo> records;
};

class KeyTexts : public LocalizedTextProvider {
public:
    std::string GetText(std::string, std::string, std::string key) override { return key; }
};

// Keeps the notifications shown, for tests to wait on.
class RecordingSink : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage message,
                                async::CancellationToken) override
    {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
        }
        changed_.notify_all();
        co_return;
    }
    // The first message with `title`, waiting for it up to the hang guard.
    std::optional<models::NotificationMessage> WaitFor(const std::string& title)
    {
        std::unique_lock lock(mutex_);
        std::optional<models::NotificationMessage> found;
        changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] {
            for (const auto& m : messages_)
                if (m.Title == title)
                    found = m;
            return found.has_value();
        });
        return found;
    }
    std::size_t Count() const
    {
        std::lock_guard lock(mutex_);
        return messages_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<models::NotificationMessage> messages_;
};

// Hears the states of restored transfers.
class RecordingStateListener : public DownloadStateListener {
public:
    async::Task<void> OnDownloadStateChangedAsync(std::shared_ptr<models::EventSourceRecord>,
                                                  std::int32_t state,
                                                  async::CancellationToken) override
    {
        {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        }
        changed_.notify_all();
        co_return;
    }
    bool WaitFor(std::int32_t state)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] {
            return std::find(states_.begin(), states_.end(), state) != states_.end();
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int32_t> states_;
};

// Waits (bounded) until `done` holds; for effects that a transfer thread makes.
template <typename P> bool Eventually(P done)
{
    const auto until = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace tavlo::net::testing
