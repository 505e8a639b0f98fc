#pragma once

#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ObservableCollection.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The one engine behind every list screen: the published list, the ticket of the newest load
// (LatestLoad), the change subscription (attached at most once, ended by one detach) and the
// load-and-publish step. Each list base holds one and adds only its own rule: when it attaches
// and detaches, what a load fetches, and whether a load empties the list first. Main thread
// only.
template <typename TEntry> class ListEngine {
public:
    using Collection = mvvm::ObservableCollection<TEntry>;

    // Whether a load empties the list as it starts, or leaves the old items until it publishes.
    enum class AtStart { KeepItems, EmptyList };
    // Whether a published load goes after the items already there or takes their place.
    enum class OnPublish { Append, ReplaceAll };

    Collection& Items() { return items_; }
    const Collection& Items() const { return items_; }
    bool HasItems() const { return items_.Count() > 0; }

    // Follows the changes of `source` for `owner`: each change runs `onChanged` on the owner, on
    // the main thread, while the owner lives. Attaching twice keeps the one attachment, so every
    // change runs the handler once.
    template <typename TOwner>
    void AttachOnce(IRecordService& source, TOwner& owner, void (TOwner::*onChanged)())
    {
        if (subscription_.IsActive())
            return;
        auto handler = [onChanged](auto& self) { (static_cast<TOwner&>(self).*onChanged)(); };
        subscription_ = SubscribeChangedOnMain(source, owner.weak_from_this(), std::move(handler));
    }
    void Detach() { subscription_.Reset(); }
    bool IsAttached() const { return subscription_.IsActive(); }

    LatestLoad::Ticket BeginLoad() { return loads_.Begin(); }
    bool IsLatest(LatestLoad::Ticket ticket) const { return loads_.IsLatest(ticket); }
    // Makes every running load stale (the list was rebuilt by other means meanwhile).
    void InvalidateLoads() { loads_.Invalidate(); }

    // Publishes `entries` when `ticket` is still the newest load; answers whether it did.
    bool Publish(LatestLoad::Ticket ticket, OnPublish onPublish, std::vector<TEntry> entries)
    {
        if (!loads_.IsLatest(ticket))
            return false;
        if (onPublish == OnPublish::ReplaceAll)
            items_.Clear();
        items_.AddRange(std::move(entries));
        return true;
    }

    // The load-and-publish step: takes a ticket, empties the list when asked, waits for `fetch`
    // (not started yet) and publishes its entries unless a later load started meanwhile. Answers
    // whether this load published.
    async::Task<bool> LoadAsync(AtStart atStart, OnPublish onPublish,
                                async::Task<std::vector<TEntry>> fetch)
    {
        const auto ticket = loads_.Begin();
        if (atStart == AtStart::EmptyList)
            items_.Clear();
        auto entries = co_await std::move(fetch);
        const bool published = Publish(ticket, onPublish, std::move(entries));
        co_return published;
    }

    // Runs `work` of `owner` without waiting, holding the owner until it ends, so a load never
    // outlives the view model it writes to; a failure is logged.
    static void Start(std::shared_ptr<const void> owner, async::Task<void> work,
                      std::shared_ptr<base::ILogger> logger)
    {
        async::FireAndForget(KeepAlive(std::move(owner), std::move(work)), std::move(logger));
    }

private:
    Collection items_;
    base::Subscription subscription_;
    LatestLoad loads_;
};

} // namespace tavlo::viewmodels
