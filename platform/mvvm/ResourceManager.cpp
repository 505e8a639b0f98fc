/*
 * Holds the texts in nested maps under one mutex and answers a lookup by climbing from the
 * normalized culture through its parents.
 */
#include "platform/mvvm/ResourceManager.h"

#include "platform/mvvm/Culture.h"

namespace tavlo::mvvm {

void ResourceManager::Add(std::string_view culture, std::string key, std::string text)
{
    std::lock_guard lock(mutex_);
    texts_[culture::Normalize(culture)][std::move(key)] = std::move(text);
}

std::optional<std::string> ResourceManager::GetString(std::string_view key,
                                                      std::string_view culture) const
{
    std::lock_guard lock(mutex_);
    auto current = culture::Normalize(culture);
    while (true) {
        const auto table = texts_.find(current);
        if (table != texts_.end()) {
            const auto text = table->second.find(key);
            if (text != table->second.end())
                return text->second;
        }
        // A culture with no table, or a table without the key, only moves the search on; it fails
        // once the empty culture has been tried too.
        if (current.empty())
            return std::nullopt;
        current = culture::Parent(current);
    }
}

} // namespace tavlo::mvvm
