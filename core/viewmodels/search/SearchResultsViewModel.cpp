/*
 * Connects search messages to a list of results for one kind. A message of the right kind starts a
 * search that nobody awaits; its answer is wrapped in shared pointers and replaces the list in one
 * go. A shared counter decides whether an answer is still wanted when it arrives, and opening a
 * result hands its entry to the open service.
 */
#include "core/viewmodels/search/SearchResultsViewModel.h"

#include "platform/async/FireAndForget.h"

namespace tavlo::viewmodels {

namespace {

// Any number other than the film and series kinds counts as live: 3 gives Film, 4 gives Series, 2
// and anything else give Live.
models::ContentKind ContentKindOf(std::int32_t searchKind)
{
    switch (searchKind) {
    case SearchResultsViewModel::kFilmKind:
        return models::ContentKind::Film;
    case SearchResultsViewModel::kSeriesKind:
        return models::ContentKind::Series;
    default:
        return models::ContentKind::Live;
    }
}

} // namespace

SearchResultsViewModel::SearchResultsViewModel(
    std::int32_t kind, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService, std::shared_ptr<EntrySearch> search,
    std::shared_ptr<base::Messenger> messenger, std::shared_ptr<IOpenService> openService)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)), kind_(kind),
      search_(std::move(search)), open_(std::move(openService)),
      results_(std::make_shared<mvvm::ObservableCollection<Result>>())
{
    openCommand_ = std::make_shared<mvvm::AsyncCommand<Result>>(
        [this](Result result, async::CancellationToken token) {
            return OpenAsync(std::move(result), std::move(token));
        });
    // Messages arrive on the publishing thread, the search screen's main thread.
    subscription_ =
        messenger->Subscribe<SearchRequestedMessage>([this](const SearchRequestedMessage& message) {
            if (message.Kind == kind_)
                async::FireAndForget(SearchAsync(message), Logger());
        });
}

async::Task<void> SearchResultsViewModel::SearchAsync(SearchRequestedMessage message)
{
    if (message.Kind != kind_ || message.Query.empty())
        co_return;
    // Held here rather than through the view model, so a screen closed during the search
    // leaves nothing dangling.
    auto ticket = ticket_;
    auto results = results_;
    auto search = search_;
    // The newest search holds the highest number. If search 1 is still running when search 2
    // starts, the counter reads 2, so search 1 finds 1 != 2 and drops its answer, whichever
    // finishes first.
    const auto mine = ++*ticket;
    auto found = co_await search->FindAsync(std::move(message.Query), ContentKindOf(kind_),
                                            std::move(message.Playlists));
    if (mine != *ticket)
        co_return;
    std::vector<Result> items;
    items.reserve(found.size());
    for (auto& result : found)
        items.push_back(std::make_shared<SearchResult>(std::move(result)));
    // Cleared only after the answer is in, so the previous results stay visible while a search
    // runs.
    results->Clear();
    results->AddRange(std::move(items));
}

async::Task<void> SearchResultsViewModel::OpenAsync(Result result, async::CancellationToken token)
{
    if (!result)
        co_return;
    OpenRequest request;
    request.Model = result->Entry;
    // The address is worked out from the entry inside the result; `result` is held by this
    // coroutine, so that entry lives until the open completes.
    request.Address = OpenRequest::AddressOf(&result->Entry);
    auto open = open_;
    co_await open->OpenAsync(std::move(request), token);
}

} // namespace tavlo::viewmodels
