#pragma once

#include "net/BackgroundTransferServices.h"
#include "net/FileDownloader.h"
#include "net/TransferOutcomeNotifier.h"
#include "platform/base/Guid.h"
#include "platform/base/Logger.h"
#include "platform/base/SafeFileName.h"
#include "platform/device/BackgroundSession.h"
#include "platform/device/TransferAddress.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::net {

// What the managers of the background session have in common: the session, opened on first use,
// the table of transfers keyed by canonical address, and the handler called once the session has
// delivered its events. `Derived` is the manager itself and derives from
// std::enable_shared_from_this<Derived>; `Request` is the request kind it keeps per transfer.
template <typename Derived, typename Request>
class BackgroundTransferManagerBase : public device::BackgroundSessionDelegate {
public:
    ~BackgroundTransferManagerBase() override
    {
        // Stops the transfers without ending them: the next start continues them.
        std::shared_ptr<device::BackgroundSession> session;
        {
            std::lock_guard lock(mutex_);
            session.swap(session_);
        }
    }

    void DidFinishEventsForBackgroundSession() override
    {
        BackgroundCompletionHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler.swap(completionHandler_);
        }
        if (handler)
            handler();
    }

    std::shared_ptr<device::BackgroundSession> SessionForTesting() const
    {
        std::lock_guard lock(mutex_);
        return session_;
    }

protected:
    struct Entry {
        std::shared_ptr<Request> request;
        std::shared_ptr<device::TransferTask> task;
        // A restored recording goes on at the end of the file it had written.
        bool appendToFile = false;
    };

    BackgroundTransferManagerBase(std::shared_ptr<SessionSettingsProvider> sessionSettings,
                                  std::shared_ptr<DownloadFolderSource> folders,
                                  std::shared_ptr<base::ILogger> logger,
                                  std::shared_ptr<models::INotificationSink> notifications,
                                  std::shared_ptr<DownloadLookup> lookup,
                                  std::shared_ptr<LocalizedTextProvider> texts,
                                  std::shared_ptr<DownloadStateListener> stateListener)
        : sessionSettings_(std::move(sessionSettings)), folders_(std::move(folders)),
          logger_(std::move(logger)), stateListener_(std::move(stateListener)),
          notifier_(std::make_shared<TransferOutcomeNotifier>(
              std::move(notifications), std::move(lookup), std::move(texts), logger_))
    {}

    static std::string KeyOf(std::string_view address)
    {
        return device::TransferAddress::CanonicalOrSame(address);
    }

    // `folder` (the default download folder when absent) / `fileName` reduced to one safe name
    // (a new identifier when absent).
    std::filesystem::path TargetPath(const std::optional<std::string>& folder,
                                     const std::optional<std::string>& fileName) const
    {
        const std::filesystem::path target =
            folder ? std::filesystem::path(*folder)
                   : std::filesystem::path(folders_->DownloadFolder());
        const auto name = fileName ? *fileName : base::Guid::NewGuid().ToString();
        return base::SafeFileName::InFolder(target, name);
    }

    std::shared_ptr<device::BackgroundSession> EnsureSession()
    {
        {
            std::lock_guard lock(mutex_);
            if (session_)
                return session_;
        }
        auto session = device::BackgroundSession::Create(
            sessionSettings_->Configuration(), static_cast<Derived*>(this)->weak_from_this(),
            sessionSettings_->DelegateQueue());
        std::lock_guard lock(mutex_);
        if (session_)
            return session_;
        session_ = session;
        // Restored tasks belong to the entries that were restored under the same key.
        for (auto& task : session_->GetAllTasks()) {
            auto it = transfers_.find(task->Address());
            if (it != transfers_.end() && !it->second.task)
                it->second.task = task;
        }
        return session_;
    }

    // Puts a new transfer under its task's address; answers the task it replaced, if any.
    std::shared_ptr<device::TransferTask> Replace(Entry entry)
    {
        std::lock_guard lock(mutex_);
        auto& slot = transfers_[entry.task->Address()];
        auto replaced = slot.task;
        slot = std::move(entry);
        return replaced;
    }

    void Restore(const std::string& address, Entry entry)
    {
        std::lock_guard lock(mutex_);
        transfers_[KeyOf(address)] = std::move(entry);
    }

    // Takes the transfer of `address` out of the table, with the session it runs in.
    std::optional<Entry> Take(const std::string& address,
                              std::shared_ptr<device::BackgroundSession>* session = nullptr)
    {
        std::lock_guard lock(mutex_);
        if (session != nullptr)
            *session = session_;
        auto it = transfers_.find(KeyOf(address));
        if (it == transfers_.end())
            return std::nullopt;
        auto entry = it->second;
        transfers_.erase(it);
        return entry;
    }

    std::optional<Entry> Find(const std::string& key, const device::TransferTask* task = nullptr)
    {
        std::lock_guard lock(mutex_);
        auto it = transfers_.find(key);
        if (it == transfers_.end())
            return std::nullopt;
        // A task the entry does not know yet is one the session restored for it.
        if (task != nullptr && !it->second.task)
            it->second.task =
                std::const_pointer_cast<device::TransferTask>(task->shared_from_this());
        // A callback of an earlier task under the same address is not this entry's.
        if (task != nullptr && it->second.task.get() != task)
            return std::nullopt;
        return it->second;
    }

    bool Remove(const std::string& key, const models::QueuedRequest* request)
    {
        std::lock_guard lock(mutex_);
        auto it = transfers_.find(key);
        if (it == transfers_.end() || it->second.request.get() != request)
            return false;
        transfers_.erase(it);
        return true;
    }

    BackgroundCompletionHandler CompletionHandler() const
    {
        std::lock_guard lock(mutex_);
        return completionHandler_;
    }

    void SetCompletionHandler(BackgroundCompletionHandler handler)
    {
        std::lock_guard lock(mutex_);
        completionHandler_ = std::move(handler);
    }

    std::shared_ptr<SessionSettingsProvider> sessionSettings_;
    std::shared_ptr<DownloadFolderSource> folders_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<DownloadStateListener> stateListener_;
    std::shared_ptr<TransferOutcomeNotifier> notifier_;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Entry> transfers_;
    std::shared_ptr<device::BackgroundSession> session_;
    BackgroundCompletionHandler completionHandler_;
};

} // namespace tavlo::net
