/*
 * Translates between the free list's own types and those of the REST client. Both questions check
 * for a client first and turn a missing one into an error result, so the caller handles it like a
 * failed call. Listing copies the error and the status code and converts the offers one by one;
 * resolving picks one text from the chosen entry and returns the client's result unchanged.
 */
#include "core/viewmodels/services/ServiceFreeList.h"

namespace tavlo::viewmodels {

namespace {

template <typename T> models::OperationResult<T> Failure(const char* code, const char* message)
{
    models::OperationResult<T> result;
    result.Error = models::ServiceError{code, message};
    return result;
}

// Turns empty text into nullopt, which is what lets ResolveAddressAsync fall back from a missing
// address to the name.
std::optional<std::string> Present(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

ServiceFreeList::ServiceFreeList(std::shared_ptr<net::IApiClient> client)
    : client_(std::move(client))
{}

async::Task<models::OperationResult<std::vector<FreePlaylistEntry>>>
ServiceFreeList::GetEntriesAsync(async::CancellationToken token)
{
    if (!client_)
        co_return Failure<std::vector<FreePlaylistEntry>>(kNoServiceCode, kNoServiceMessage);
    auto client = client_;
    const auto answer = co_await client->GetFreePlaylistsAsync(std::move(token));
    models::OperationResult<std::vector<FreePlaylistEntry>> result;
    result.Error = answer.Error;
    result.StatusCode = answer.StatusCode;
    // Data stays unset when the answer has none, so an empty offer and no offer at all can still
    // be told apart.
    if (answer.Data) {
        std::vector<FreePlaylistEntry> entries;
        entries.reserve(answer.Data->size());
        for (const auto& offered : *answer.Data)
            entries.push_back(FreePlaylistEntry{Present(offered.Group), Present(offered.Name),
                                                Present(offered.Address)});
        result.Data = std::move(entries);
    }
    co_return result;
}

async::Task<models::OperationResult<std::string>>
ServiceFreeList::ResolveAddressAsync(std::optional<FreePlaylistEntry> entry,
                                     async::CancellationToken token)
{
    if (!client_)
        co_return Failure<std::string>(kNoServiceCode, kNoServiceMessage);
    // The fallback tests whether an address is present, not whether it is empty; entries from
    // GetEntriesAsync meet this through Present.
    const auto name = entry ? (entry->Address ? entry->Address : entry->Name) : std::nullopt;
    if (!name || name->empty())
        co_return Failure<std::string>(kNoEntryCode, kNoEntryMessage);
    auto client = client_;
    auto result = co_await client->ResolveAddressAsync(*name, std::move(token));
    co_return result;
}

} // namespace tavlo::viewmodels
