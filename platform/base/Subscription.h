/*
 * Holds a callback that ends a subscription and runs it at most once, on Reset, on destruction or
 * when another subscription is assigned over it.
 */
#pragma once

#include <functional>

namespace tavlo::base {

// Keeps a subscription alive; destroying (or resetting) it unsubscribes. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe))
    {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::move(other.unsubscribe_))
    {
        // A moved-from std::function has an unspecified state, so it is cleared here; otherwise
        // both objects might unsubscribe.
        other.unsubscribe_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (unsubscribe_) {
            // The member is emptied before the call, so a callback that leads back to Reset finds
            // nothing to do.
            auto unsubscribe = std::move(unsubscribe_);
            unsubscribe_ = nullptr;
            unsubscribe();
        }
    }
    bool IsActive() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

} // namespace tavlo::base
