#pragma once

#include "core/viewmodels/content/IMemberListSource.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/base/Preferences.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace tavlo::viewmodels {

// The items the user locked, by key (an item's stream address): the membership the options
// sheets ask about, the two actions that lock (first) and unlock (second) an item, and the count
// the menu asks before it opens a section that could show them. Kept in the preferences as a JSON
// list under kPreferenceKey; a damaged list counts as empty. Any thread may call it.
class LockedItems : public IMembershipService, public IActionService, public IMemberListSource {
public:
    static constexpr const char* kPreferenceKey = "content.locked_items";

    explicit LockedItems(std::shared_ptr<base::Preferences> preferences);

    async::Task<bool> ContainsAsync(std::string key, async::CancellationToken token) override;
    // Locks the request's key; answers whether it was not locked before.
    async::Task<bool> FirstActionAsync(ActionRequest request, std::optional<std::string> option,
                                       bool flag) override;
    async::Task<void> SecondActionAsync(std::string key, async::CancellationToken token) override;
    async::Task<std::size_t> CountAsync(async::CancellationToken token) override;

private:
    std::set<std::string> Read() const;
    void Write(const std::set<std::string>& keys);

    std::shared_ptr<base::Preferences> preferences_;
    mutable std::mutex mutex_;
};

} // namespace tavlo::viewmodels
