#pragma once

#include "core/viewmodels/lists/ListServices.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tavlo::viewmodels {

// Decides whether an operation on an item may run, the way the keyed lists guard their
// actions: an item without a key runs the plain operation; a key that is not a member runs the
// non-member operation; a member key runs the member operation only after the gate's second
// check says yes (otherwise the answer is false). The membership check and the gate come
// through the constructor. Failures of the checks or the operations reach the caller.
template <typename TItem, typename TValue, typename TThird = std::any> class GuardedOperation {
public:
    using ItemPtr = std::shared_ptr<TItem>;
    using Operation =
        std::function<async::Task<bool>(ItemPtr, TValue, TThird, async::CancellationToken)>;

    struct Operations {
        Operation Plain;
        Operation NonMember;
        Operation Member;
    };

    GuardedOperation(std::shared_ptr<IGateService> gateService,
                     std::shared_ptr<IMembershipService> membershipService, Operations operations)
        : gateService_(std::move(gateService)), membershipService_(std::move(membershipService)),
          operations_(std::move(operations))
    {
        if (!operations_.Plain || !operations_.NonMember || !operations_.Member)
            throw std::invalid_argument("GuardedOperation needs all three operations");
    }

    async::Task<bool> RunGuardedAsync(ItemPtr item, TValue value, TThird third,
                                      async::CancellationToken token)
    {
        const IKeyedItem* keyed = KeyedOf(item);
        if (keyed == nullptr) {
            const bool plain = co_await RunPlainAsync(std::move(item), std::move(value),
                                                      std::move(third), std::move(token));
            co_return plain;
        }
        auto gate = gateService_;
        auto membership = membershipService_;
        auto key = keyed->Key();
        const bool isMember = co_await membership->ContainsAsync(std::move(key), token);
        if (!isMember) {
            const bool nonMember = co_await RunNonMemberAsync(std::move(item), std::move(value),
                                                              std::move(third), std::move(token));
            co_return nonMember;
        }
        const bool allowed = co_await gate->SecondCheckAsync();
        if (!allowed)
            co_return false;
        const bool member = co_await RunMemberAsync(std::move(item), std::move(value),
                                                    std::move(third), std::move(token));
        co_return member;
    }

    async::Task<bool> RunPlainAsync(ItemPtr item, TValue value, TThird third,
                                    async::CancellationToken token)
    {
        return operations_.Plain(std::move(item), std::move(value), std::move(third),
                                 std::move(token));
    }
    async::Task<bool> RunNonMemberAsync(ItemPtr item, TValue value, TThird third,
                                        async::CancellationToken token)
    {
        return operations_.NonMember(std::move(item), std::move(value), std::move(third),
                                     std::move(token));
    }
    async::Task<bool> RunMemberAsync(ItemPtr item, TValue value, TThird third,
                                     async::CancellationToken token)
    {
        return operations_.Member(std::move(item), std::move(value), std::move(third),
                                  std::move(token));
    }

private:
    static const IKeyedItem* KeyedOf(const ItemPtr& item)
    {
        if (!item)
            return nullptr;
        if constexpr (std::is_base_of_v<IKeyedItem, TItem>)
            return item.get();
        else if constexpr (std::is_polymorphic_v<TItem>)
            return dynamic_cast<const IKeyedItem*>(item.get());
        else
            return nullptr;
    }

    std::shared_ptr<IGateService> gateService_;
    std::shared_ptr<IMembershipService> membershipService_;
    Operations operations_;
};

} // namespace tavlo::viewmodels
