/*
 * Runs a text search over the playlist items and shows the hits in the first element of the entry
 * lists, split by content kind: live models on one side, the rest on the other. The search command
 * checks the text length through CanSearch and then runs SearchAsync, which refills the two lists
 * and publishes them. Removal goes through a separate store for the playlist items and ends with a
 * reload, which replaces search results still on show by the entry lists.
 */
#include "core/viewmodels/lists/SearchEntryListsViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/ListActions.h"

namespace tavlo::viewmodels {
namespace {

// Counts the UTF-8 bytes that are not continuation bytes (binary 10xxxxxx), so each character
// counts once: "né" has three bytes but gives 2.
std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

// searchSource is copied for the base class and moved only into searchSource_. The base is
// initialised first, so moving it there would leave the member null.
SearchEntryListsViewModel::SearchEntryListsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IEntryLookup> entryLookup,
    std::shared_ptr<ISearchableRecordSource> searchSource,
    std::shared_ptr<IOpenService> openService, std::shared_ptr<IRecordService> entryStore,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService, std::shared_ptr<IRecordService> modelStore,
    di::ServiceProvider& services, std::shared_ptr<const EntryItemKinds> itemKinds)
    : BaseEntryListsViewModel(std::move(loggerFactory), std::move(navigationService),
                              std::move(entryLookup), searchSource, std::move(openService),
                              std::move(entryStore), std::move(dialogService),
                              std::move(textService), services, std::move(itemKinds)),
      searchSource_(std::move(searchSource)), modelStore_(std::move(modelStore))
{
    // The weak pointer is locked when the command runs, not here: during construction no shared
    // pointer owns this object yet. KeepAlive receives that owner together with the search task.
    auto search = [this](std::optional<SearchParameter> parameter, async::CancellationToken token) {
        return KeepAlive(weak_from_this().lock(),
                         SearchAsync(std::move(parameter), std::move(token)));
    };
    auto canSearch = [](const std::optional<SearchParameter>& parameter) {
        return CanSearch(parameter);
    };
    searchCommand_ = std::make_shared<SearchCommandType>(std::move(search), std::move(canSearch));
}

bool SearchEntryListsViewModel::CanSearch(const std::optional<SearchParameter>& parameter)
{
    // The comparison is strict: "abc" counts 3 and is refused, "news" counts 4 and passes. A
    // missing parameter or text is refused before it is dereferenced.
    return parameter && parameter->Text && CodePoints(*parameter->Text) > kMinimumSearchLength;
}

async::Task<void> SearchEntryListsViewModel::SearchAsync(std::optional<SearchParameter> parameter,
                                                         async::CancellationToken token)
{
    // Reusing the first element keeps its kind-2 list; a new one is made only when no lists exist
    // yet. Both other lists are emptied before the search is awaited, so they hold no old hits
    // while it runs.
    auto lists = Items().Empty() ? std::make_shared<ContentKindLists>() : Items()[0];
    lists->KindZeroList().clear();
    lists->KindOneList().clear();
    auto source = searchSource_;
    // SearchAsync doesn't check CanSearch itself; called directly without a text, it searches for
    // an empty string.
    std::string text = parameter && parameter->Text ? *parameter->Text : std::string();
    auto models = co_await source->SearchModelsAsync(std::move(text), token, std::nullopt, 0);
    for (const auto& model : models) {
        if (models::IsOfKind(model, models::ContentKind::Live)) {
            auto item = Services().TryResolve<ChannelItemViewModel>();
            // A model whose item can't be created is left out, and the loop goes on with the next
            // one.
            if (!item)
                continue;
            item->SetModel(std::make_shared<models::ChannelModel>(model));
            lists->KindZeroList().push_back(std::move(item));
        } else {
            // The factory for kind-1 items may be unset; models that aren't live are then skipped.
            if (!ItemKinds().KindOne.Create)
                continue;
            auto item = ItemKinds().KindOne.Create(Services());
            if (!item)
                continue;
            item->SetModel(std::make_shared<models::ChannelModel>(model));
            lists->KindOneList().push_back(std::move(item));
        }
    }
    Publish(std::move(lists));
}

// Asks for confirmation first and leaves everything as it is when the user declines. The removal
// is awaited before LoadAsync, so the reload starts only once the store has finished.
async::Task<void> SearchEntryListsViewModel::RemoveItemAsync(Item item,
                                                             async::CancellationToken token)
{
    auto dialogs = Dialogs();
    auto texts = Texts();
    auto store = modelStore_;
    const bool confirmed =
        co_await ListActions::ConfirmRemovalAsync(std::move(dialogs), std::move(texts), token);
    if (!confirmed)
        co_return;
    base::Guid key;
    if (item && item->Model() && item->Model()->Id)
        key = *item->Model()->Id;
    co_await store->RemoveAsync(key, std::move(token), false);
    co_await LoadAsync();
}

} // namespace tavlo::viewmodels
