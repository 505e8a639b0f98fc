/*
 * Finds film details in the local store and, for a title search only, at the REST service when the
 * store has no usable answer. ToDetails turns a record into the screen's form and SaveAsync does
 * the reverse, so a field added to one needs its counterpart in the other. Finding nothing is an
 * ordinary answer, given as nullopt. Details from the service are returned without being stored;
 * in this class only SaveAsync writes.
 */
#include "core/viewmodels/services/StoredFilmDetails.h"

#include "core/data/LocalStore7.h"
#include "core/models/FilmDetailFields.h"
#include "net/ApiClient.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tavlo::viewmodels {

namespace {

// SearchAsync uses this to pass over a stored record without a title and go on to the service.
bool HasDetailTitle(const std::optional<ItemDetails>& detail)
{
    return detail && detail->Title && !detail->Title->empty();
}

bool IsWebLink(const std::string& address)
{
    for (const char* scheme : {"http://", "https://"}) {
        const std::string_view prefix(scheme);
        if (address.size() > prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), address.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    }
    return false;
}

} // namespace

StoredFilmDetails::StoredFilmDetails(std::shared_ptr<data::LocalStore7> store,
                                     std::shared_ptr<DetailWriter> writer,
                                     std::shared_ptr<net::IApiClient> service,
                                     std::shared_ptr<base::ILoggerFactory> loggers)
    : store_(std::move(store)), writer_(std::move(writer)), service_(std::move(service)),
      logger_(loggers->CreateLogger("FilmDetails"))
{}

ItemDetails StoredFilmDetails::ToDetails(const models::ServiceRecordC& record)
{
    ItemDetails detail;
    detail.Title = models::DetailTitle(record);
    detail.Description = models::DetailDescription(record);
    detail.Links = models::DetailLinks(record);
    // A record holds 0 for an unknown year: SaveAsync writes a missing year as 0, and here it
    // becomes unset again.
    if (models::ReleaseYear(record) > 0)
        detail.Year = models::ReleaseYear(record);
    detail.Key = models::DetailKey(record);
    return detail;
}

async::Task<std::optional<ItemDetails>>
StoredFilmDetails::GetByKeyAsync(std::string keyText, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (keyText.empty())
        co_return std::nullopt;
    // The copy lives in the coroutine's frame, so the store outlasts the await even if this object
    // does not.
    auto store = store_;
    const auto record = co_await store->FindRecordByTextAsync(std::move(keyText));
    if (!record)
        co_return std::nullopt;
    co_return ToDetails(*record);
}

async::Task<std::optional<ItemDetails>>
StoredFilmDetails::SearchAsync(std::string title, std::optional<std::string> firstNumber,
                               std::optional<std::string> secondNumber,
                               async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (title.empty())
        co_return std::nullopt;
    auto store = store_;
    // The store is searched by the plain title; the two numbers only shape the key sent to the
    // service.
    if (const auto record = co_await store->FindRecordByTitleAsync(title)) {
        auto stored = ToDetails(*record);
        if (HasDetailTitle(stored))
            co_return stored;
    }
    if (!service_)
        co_return std::nullopt;
    auto answer = co_await AskServiceAsync(ServiceItemKey(title, firstNumber, secondNumber), token);
    co_return answer;
}

std::string StoredFilmDetails::ServiceItemKey(const std::string& title,
                                              const std::optional<std::string>& firstNumber,
                                              const std::optional<std::string>& secondNumber)
{
    // Both numbers are needed, and one alone leaves the plain title. With the title "Harbour",
    // first number "5" and second number "2" the key is "Harbour S2E5".
    if (!firstNumber || !secondNumber)
        return title;
    // "S2E5": the season (the second number of the entry) before the episode.
    return title + " S" + *secondNumber + "E" + *firstNumber;
}

async::Task<std::optional<ItemDetails>>
StoredFilmDetails::AskServiceAsync(std::string key, async::CancellationToken token)
{
    auto item = std::make_shared<net::ApiItem>();
    item->Key = std::move(key);
    auto service = service_;
    const auto answer = co_await service->GetItemAsync(item, std::move(token));
    // The order of these tests matters: Data may be dereferenced only once HasData has confirmed
    // it, and Result is read below only because its absence ends the call here.
    if (!answer.HasData() || (*answer.Data)->NoData || !(*answer.Data)->Result) {
        logger_->Info("the service has no film \"{}\" ({})", item->Key, answer.ToString());
        co_return std::nullopt;
    }
    const auto& entry = *(*answer.Data)->Result;
    if (entry.Name.empty())
        co_return std::nullopt;
    ItemDetails detail;
    detail.Title = entry.Name;
    // An address of another kind costs only the link: it is logged and left out, and the title is
    // still returned.
    if (IsWebLink(entry.Address))
        detail.Links.push_back(entry.Address);
    else if (!entry.Address.empty())
        logger_->Warning("the service named a link that is no web address for \"{}\"", item->Key);
    co_return detail;
}

async::Task<ItemDetails> StoredFilmDetails::SaveAsync(ItemDetails detail,
                                                      async::CancellationToken token)
{
    models::ServiceRecordC record;
    if (detail.Key && !detail.Key->empty()) {
        // One record per film: a detail saved again replaces the one stored under its key.
        auto store = store_;
        // Taking over the stored Id is what makes the save a replacement. If no record is found,
        // the new record keeps its default Id.
        if (auto stored = co_await store->FindRecordByTextAsync(detail.Key))
            record.Id = stored->Id;
    }
    models::DetailKey(record) = detail.Key;
    models::DetailTitle(record) = detail.Title;
    models::DetailDescription(record) = detail.Description;
    models::SetDetailLinks(record, detail.Links);
    models::ReleaseYear(record) = detail.Year.value_or(0);
    auto writer = writer_;
    const auto stored = co_await writer->SaveAsync(std::move(record), std::move(token), true);
    // The answer is built from the record the writer returned, not from the argument, so the
    // caller sees what the writer made of it.
    co_return ToDetails(stored);
}

} // namespace tavlo::viewmodels
