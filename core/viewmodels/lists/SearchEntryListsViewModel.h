#pragma once

#include "core/viewmodels/lists/BaseEntryListsViewModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The entry lists' record source that can also search the playlist items.
class ISearchableRecordSource : public IRecordSource {
public:
    // Items whose name holds `text`; `options` and `limit` narrow where supported.
    virtual async::Task<std::vector<models::ChannelModel>>
    SearchModelsAsync(std::string text, async::CancellationToken token,
                      std::optional<std::string> options, std::int32_t limit) = 0;
};

// What the user searches for.
struct SearchParameter {
    std::optional<std::string> Text;
};

// The entry lists with a search over all playlist items: a search's results replace the live
// channels and the kind-1 list shown (the kind-2 list stays). Removing an item removes the
// playlist item itself and reloads the entry lists. Main thread only.
class SearchEntryListsViewModel : public BaseEntryListsViewModel {
public:
    using SearchCommandType = mvvm::AsyncCommand<std::optional<SearchParameter>>;

    // A search needs more than this many characters.
    static constexpr std::size_t kMinimumSearchLength = 3;

    SearchEntryListsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              std::shared_ptr<IEntryLookup> entryLookup,
                              std::shared_ptr<ISearchableRecordSource> searchSource,
                              std::shared_ptr<IOpenService> openService,
                              std::shared_ptr<IRecordService> entryStore,
                              std::shared_ptr<mvvm::IDialogService> dialogService,
                              std::shared_ptr<app::TextService> textService,
                              std::shared_ptr<IRecordService> modelStore,
                              di::ServiceProvider& services,
                              std::shared_ptr<const EntryItemKinds> itemKinds);

    const std::shared_ptr<SearchCommandType>& SearchCommand() const { return searchCommand_; }

    // True for a text of more than three characters (code points; blanks count).
    static bool CanSearch(const std::optional<SearchParameter>& parameter);
    async::Task<void> SearchAsync(std::optional<SearchParameter> parameter,
                                  async::CancellationToken token);
    async::Task<void> RemoveItemAsync(Item item, async::CancellationToken token) override;

private:
    std::shared_ptr<ISearchableRecordSource> searchSource_;
    std::shared_ptr<IRecordService> modelStore_;
    std::shared_ptr<SearchCommandType> searchCommand_;
};

} // namespace tavlo::viewmodels
