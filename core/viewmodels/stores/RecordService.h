#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"
#include "platform/base/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace tavlo::viewmodels {

// A store of records as the list screens see it: it tells when its records changed and removes
// a record by key. Changed may be raised on any thread; handlers must hop to the main thread
// before they touch view-model state.
class IRecordService {
public:
    virtual ~IRecordService() = default;

    // The handler runs after every change until the subscription goes away.
    [[nodiscard]] virtual base::Subscription SubscribeChanged(std::function<void()> handler) = 0;
    virtual async::Task<void> RemoveAsync(base::Guid key, async::CancellationToken token,
                                          bool flag) = 0;
};

// Puts one data service of the local store (its Changed event and DeleteAsync) behind
// IRecordService.
template <typename TDataService> class DataRecordService : public IRecordService {
public:
    explicit DataRecordService(std::shared_ptr<TDataService> service) : service_(std::move(service))
    {}

    base::Subscription SubscribeChanged(std::function<void()> handler) override
    {
        auto forward = [handler = std::move(handler)](const void*) { handler(); };
        return service_->Changed.Subscribe(std::move(forward));
    }

    async::Task<void> RemoveAsync(base::Guid key, async::CancellationToken token,
                                  bool flag) override
    {
        auto service = service_;
        co_await service->DeleteAsync(key, std::move(token), flag);
    }

    const std::shared_ptr<TDataService>& Service() const { return service_; }

private:
    std::shared_ptr<TDataService> service_;
};

// Subscribes `handler` to the changes of `source` for `target`: each change is posted to the main
// thread, where the handler runs with the target while it lives. The caller keeps the
// subscription; dropping it detaches the handler.
template <typename T, typename F>
[[nodiscard]] base::Subscription SubscribeChangedOnMain(IRecordService& source,
                                                        std::weak_ptr<T> target, F handler)
{
    auto onChanged = [target = std::move(target), handler = std::move(handler)] {
        auto onMain = [target, handler] {
            if (auto strong = target.lock())
                handler(*strong);
        };
        async::MainThread::Instance().Post(std::move(onMain));
    };
    return source.SubscribeChanged(std::move(onChanged));
}

} // namespace tavlo::viewmodels
