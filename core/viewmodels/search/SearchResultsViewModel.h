#pragma once

#include "core/viewmodels/content/SearchRequestedMessage.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/search/EntrySearch.h"
#include "core/viewmodels/search/SearchResult.h"
#include "platform/base/Messenger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>

namespace tavlo::viewmodels {

// The results of one kind of search (live channels, films or series): it runs a search for
// every search message of its own kind and ignores the others, and opens a result through the
// open service. Of overlapping searches only the newest fills the results. Main thread only.
class SearchResultsViewModel : public mvvm::ViewModel {
public:
    using Result = std::shared_ptr<SearchResult>;

    // The kinds of the search messages: 2 live channels, 3 films, 4 series.
    static constexpr std::int32_t kLiveKind = 2;
    static constexpr std::int32_t kFilmKind = 3;
    static constexpr std::int32_t kSeriesKind = 4;

    SearchResultsViewModel(std::int32_t kind, std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<mvvm::NavigationService> navigationService,
                           std::shared_ptr<EntrySearch> search,
                           std::shared_ptr<base::Messenger> messenger,
                           std::shared_ptr<IOpenService> openService);

    std::int32_t Kind() const { return kind_; }
    const std::shared_ptr<mvvm::ObservableCollection<Result>>& Results() const { return results_; }
    const std::shared_ptr<mvvm::AsyncCommand<Result>>& OpenCommand() const { return openCommand_; }

    // Runs the message's search when the message is of this kind; completes when the results
    // are in.
    async::Task<void> SearchAsync(SearchRequestedMessage message);
    async::Task<void> OpenAsync(Result result, async::CancellationToken token);

private:
    std::int32_t kind_;
    std::shared_ptr<EntrySearch> search_;
    std::shared_ptr<IOpenService> open_;
    std::shared_ptr<mvvm::ObservableCollection<Result>> results_;
    std::shared_ptr<mvvm::AsyncCommand<Result>> openCommand_;
    // Counts searches, so that of overlapping ones only the newest publishes its results.
    std::shared_ptr<std::uint64_t> ticket_ = std::make_shared<std::uint64_t>(0);
    base::Subscription subscription_;
};

// One class per kind, so that the container and the screens tell the three apart by type.
template <std::int32_t TKind> class KindSearchViewModel : public SearchResultsViewModel {
public:
    KindSearchViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<EntrySearch> search,
                        std::shared_ptr<base::Messenger> messenger,
                        std::shared_ptr<IOpenService> openService)
        : SearchResultsViewModel(TKind, std::move(loggerFactory), std::move(navigationService),
                                 std::move(search), std::move(messenger), std::move(openService))
    {}
};

using LiveSearchViewModel = KindSearchViewModel<SearchResultsViewModel::kLiveKind>;
using FilmSearchViewModel = KindSearchViewModel<SearchResultsViewModel::kFilmKind>;
using SeriesSearchViewModel = KindSearchViewModel<SearchResultsViewModel::kSeriesKind>;

} // namespace tavlo::viewmodels
