#pragma once

// Recording stand-ins for the services the list bases call and that belong to other areas.

#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/stores/RecordService.h"

#include <deque>
#include <string>
#include <vector>

namespace tavlo::viewmodels::testing {

class RecordingOpenService : public IOpenService {
public:
    std::vector<OpenRequest> Requests;
    async::Task<void> OpenAsync(OpenRequest request, async::CancellationToken) override
    {
        Requests.push_back(std::move(request));
        co_return;
    }
};

// Answers the two checks from fixed values and counts them.
class ScriptedGate : public IGateService {
public:
    bool First = true;
    bool Second = true;
    int FirstAsked = 0;
    int SecondAsked = 0;
    async::Task<bool> FirstCheckAsync() override
    {
        ++FirstAsked;
        co_return First;
    }
    async::Task<bool> SecondCheckAsync() override
    {
        ++SecondAsked;
        co_return Second;
    }
};

class RecordingActions : public IActionService {
public:
    std::vector<std::string> FirstKeys;
    std::vector<bool> FirstFlags;
    std::vector<std::string> SecondKeys;
    async::Task<bool> FirstActionAsync(ActionRequest request, std::optional<std::string>,
                                       bool flag) override
    {
        FirstKeys.push_back(std::move(request.Key));
        FirstFlags.push_back(flag);
        co_return true;
    }
    async::Task<void> SecondActionAsync(std::string key, async::CancellationToken) override
    {
        SecondKeys.push_back(std::move(key));
        co_return;
    }
};

class FixedMembership : public IMembershipService {
public:
    bool Answer = false;
    std::vector<std::string> Asked;
    async::Task<bool> ContainsAsync(std::string key, async::CancellationToken) override
    {
        Asked.push_back(std::move(key));
        co_return Answer;
    }
};

// Passes everything on to a real record service and records the removals.
class RecordingRecordService : public IRecordService {
public:
    explicit RecordingRecordService(std::shared_ptr<IRecordService> inner)
        : inner_(std::move(inner))
    {}
    std::vector<base::Guid> Removed;

    base::Subscription SubscribeChanged(std::function<void()> handler) override
    {
        return inner_->SubscribeChanged(std::move(handler));
    }
    async::Task<void> RemoveAsync(base::Guid key, async::CancellationToken token,
                                  bool flag) override
    {
        Removed.push_back(key);
        auto inner = inner_;
        co_await inner->RemoveAsync(key, std::move(token), flag);
    }

private:
    std::shared_ptr<IRecordService> inner_;
};

} // namespace tavlo::viewmodels::testing
