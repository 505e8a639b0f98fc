/*
 * Keeps a set of keys as a JSON array in a single preference entry. Nothing is cached: an
 * operation takes the mutex, parses the whole list afresh and, if it changed the set, writes the
 * whole list back. Read and Write take no lock themselves, so a caller must hold the mutex across
 * both, or two changes at once could overwrite each other.
 */
#include "core/viewmodels/services/LockedItems.h"

#include <nlohmann/json.hpp>

namespace tavlo::viewmodels {

LockedItems::LockedItems(std::shared_ptr<base::Preferences> preferences)
    : preferences_(std::move(preferences))
{}

std::set<std::string> LockedItems::Read() const
{
    std::set<std::string> keys;
    const auto stored = preferences_->Get(kPreferenceKey);
    if (!stored)
        return keys;
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // array and so ends as the empty set.
    const auto json = nlohmann::json::parse(*stored, nullptr, false);
    if (!json.is_array())
        return keys;
    for (const auto& key : json)
        if (key.is_string() && !key.get<std::string>().empty())
            keys.insert(key.get<std::string>());
    return keys;
}

void LockedItems::Write(const std::set<std::string>& keys)
{
    preferences_->Set(kPreferenceKey, nlohmann::json(keys).dump());
}

async::Task<bool> LockedItems::ContainsAsync(std::string key, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    std::lock_guard lock(mutex_);
    co_return Read().contains(key);
}

async::Task<bool> LockedItems::FirstActionAsync(ActionRequest request, std::optional<std::string>,
                                                bool)
{
    if (request.Key.empty())
        co_return false;
    // Nothing may be awaited while this lock is held: the coroutine could resume on another
    // thread, which must not unlock the mutex.
    std::lock_guard lock(mutex_);
    auto keys = Read();
    const bool added = keys.insert(request.Key).second;
    if (added)
        Write(keys);
    co_return added;
}

async::Task<void> LockedItems::SecondActionAsync(std::string key, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    std::lock_guard lock(mutex_);
    auto keys = Read();
    if (keys.erase(key) > 0)
        Write(keys);
    co_return;
}

async::Task<std::size_t> LockedItems::CountAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    std::lock_guard lock(mutex_);
    co_return Read().size();
}

} // namespace tavlo::viewmodels
