/*
 * Looks up the application's texts by key for the culture in force. The embedded JSON tables are
 * loaded on first use and shared from then on, while the chosen culture is a process-wide value
 * guarded by a mutex.
 */
#include "core/app/texts/AppResources.h"

#include "core/app/detail/EmbeddedTextTables.h"
#include "platform/mvvm/Culture.h"

#include <nlohmann/json.hpp>

#include <array>
#include <mutex>
#include <stdexcept>

namespace tavlo::app {

namespace {

std::shared_ptr<const mvvm::ResourceManager> LoadTables()
{
    auto resources = std::make_shared<mvvm::ResourceManager>();
    for (const auto& table : detail::EmbeddedTextTables()) {
        // The build checked every table already; a failure here means a broken build.
        const auto texts = nlohmann::json::parse(table.Json);
        for (const auto& [key, text] : texts.items())
            resources->Add(table.Culture, key, text.get<std::string>());
    }
    return resources;
}

std::mutex& CultureMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& StoredCulture()
{
    static std::optional<std::string> culture;
    return culture;
}

// Turns each name in the key list into its own text, so Keys() follows that list without a second
// one to maintain.
#define TAVLO_APP_RESOURCE_KEY_NAME(name) std::string_view(#name),
constexpr std::array kKeys{TAVLO_APP_RESOURCE_KEYS(TAVLO_APP_RESOURCE_KEY_NAME)};
#undef TAVLO_APP_RESOURCE_KEY_NAME

} // namespace

std::shared_ptr<const mvvm::ResourceManager> AppResources::ResourceManager()
{
    // Initialised once, even when several threads arrive together. If loading throws, the next
    // call tries again.
    static const auto resources = LoadTables();
    return resources;
}

std::optional<std::string> AppResources::Culture()
{
    std::lock_guard lock(CultureMutex());
    return StoredCulture();
}

void AppResources::SetCulture(std::optional<std::string> culture)
{
    std::lock_guard lock(CultureMutex());
    StoredCulture() = std::move(culture);
}

std::string AppResources::GetString(std::string_view key)
{
    // Culture() returns a copy, so the lock is already released during the lookup. With no culture
    // set, the environment decides; a key without a text gives an empty string.
    const auto culture = Culture();
    const auto effective =
        culture ? mvvm::culture::Normalize(*culture) : mvvm::culture::FromEnvironment();
    return ResourceManager()->GetString(key, effective).value_or(std::string());
}

std::span<const std::string_view> AppResources::Keys()
{
    return kKeys;
}

} // namespace tavlo::app
