#pragma once

#include "platform/base/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavlo::base {

// A multicast event. Subscribers may be added or removed from any thread, also from inside a
// handler while the event is being raised: raising works on a snapshot of the handler list, which
// is replaced (copy-on-write) on every change. A handler removed during a raise may still receive
// that one raise if the snapshot was taken before the removal.
template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() = default;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        const auto id = state_->Add(std::move(handler));
        std::weak_ptr<State> weakState = state_;
        return Subscription([weakState, id] {
            if (auto state = weakState.lock())
                state->Remove(id);
        });
    }

    // Subscribes on behalf of `target` without keeping it alive: the handler is called with the
    // target while it lives, and the subscription removes itself once the target is gone.
    template <typename T>
    [[nodiscard]] Subscription SubscribeWeak(const std::shared_ptr<T>& target,
                                             std::function<void(T&, Args...)> handler)
    {
        std::weak_ptr<T> weakTarget = target;
        auto idHolder = std::make_shared<std::uint64_t>(0);
        std::weak_ptr<State> weakState = state_;
        const auto id = state_->Add(
            [weakTarget, handler = std::move(handler), idHolder, weakState](Args... args) {
                if (auto strong = weakTarget.lock()) {
                    handler(*strong, args...);
                } else if (auto state = weakState.lock()) {
                    state->Remove(*idHolder);
                }
            });
        *idHolder = id;
        return Subscription([weakState, id] {
            if (auto state = weakState.lock())
                state->Remove(id);
        });
    }

    void Raise(Args... args) const
    {
        const auto snapshot = state_->Snapshot();
        for (const auto& entry : *snapshot)
            entry.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t SubscriberCount() const { return state_->Snapshot()->size(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    class State {
    public:
        State() : list_(std::make_shared<const List>()) {}

        std::uint64_t Add(Handler handler)
        {
            std::lock_guard lock(mutex_);
            auto next = std::make_shared<List>(*list_);
            const auto id = ++lastId_;
            next->push_back(Entry{id, std::move(handler)});
            list_ = std::move(next);
            return id;
        }
        void Remove(std::uint64_t id)
        {
            std::lock_guard lock(mutex_);
            auto next = std::make_shared<List>();
            next->reserve(list_->size());
            for (const auto& entry : *list_)
                if (entry.id != id)
                    next->push_back(entry);
            list_ = std::move(next);
        }
        std::shared_ptr<const List> Snapshot() const
        {
            std::lock_guard lock(mutex_);
            return list_;
        }

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<const List> list_;
        std::uint64_t lastId_ = 0;
    };

    std::shared_ptr<State> state_;
};

} // namespace tavlo::base
