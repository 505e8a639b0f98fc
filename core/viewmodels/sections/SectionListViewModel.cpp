/*
 * Reads the groups of one content kind and builds their rows with entry counts. LoadModelsAsync
 * and SearchModelsAsync both pass what the store returns through CountedAsync, which leaves one
 * number per group key in counts_; ItemFor then looks the number up and sets it on the row. So
 * counts_ has to be filled before the rows of a fetch are made. CreateItem picks the row class by
 * kind, and SectionParameter turns a chosen row into the parameter its channel list opens with.
 */
#include "core/viewmodels/sections/SectionListViewModel.h"

#include "core/data/LocalStore11.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/items/KindOneItemViewModel.h"
#include "core/viewmodels/items/KindTwoItemViewModel.h"
#include "core/viewmodels/items/KindZeroItemViewModel.h"

#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

const char* TitleKeyOf(models::ContentKind kind)
{
    switch (kind) {
    case models::ContentKind::Live:
        return "LiveTvTitle";
    case models::ContentKind::Film:
        return "MoviesTitle";
    case models::ContentKind::Series:
        return "SeriesTitle";
    }
    // Reached just for a value outside the three enumerators: the title falls back to live TV,
    // while CreateItem throws for such a value.
    return "LiveTvTitle";
}

} // namespace

SectionListViewModel::SectionListViewModel(
    models::ContentKind kind, std::shared_ptr<app::TextService> textService,
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IGateService> gateService, std::shared_ptr<IActionService> actionService,
    std::shared_ptr<IMembershipService> membershipService,
    std::shared_ptr<app::IStatusSource> statusSource,
    std::shared_ptr<mvvm::IDialogService> dialogService, Services services)
    : BaseKindViewModelF(std::move(textService), loggerFactory, std::move(navigationService),
                         std::move(gateService), std::move(actionService),
                         std::move(membershipService), std::move(statusSource),
                         std::move(dialogService)),
      kind_(kind), services_(std::move(services)), loggerFactory_(std::move(loggerFactory))
{
    // Looks at the member because the parameter has already been moved into it.
    if (!services_.Groups || !services_.Parents || !services_.Counter)
        throw std::invalid_argument("SectionListViewModel needs the groups, parents and counter");
}

std::string SectionListViewModel::Title() const
{
    return Text(TitleKeyOf(kind_));
}

async::Task<void> SectionListViewModel::InitializeAsync()
{
    co_await BaseKindViewModelF::InitializeAsync();
    RaisePropertyChanged(kSectionsProperty);
}

ScreenParameter SectionListViewModel::SectionParameter(const KindItemViewModel& item)
{
    const auto& model = item.Model();
    // A row without a model yields an empty parameter; OpenItemAsync turns such a row away before
    // it asks.
    if (!model)
        return ScreenParameter{};
    return ScreenParameter(model->Id, models::ParentId(*model), std::nullopt,
                           models::Title(*model));
}

async::Task<std::vector<models::ServiceRecordM>>
SectionListViewModel::LoadModelsAsync(std::optional<base::Guid> parentId)
{
    auto groups = services_.Groups;
    auto found = co_await groups->GetByKindAsync(kind_, parentId);
    auto counted = co_await CountedAsync(std::move(found));
    co_return counted;
}

async::Task<std::vector<models::ServiceRecordM>>
SectionListViewModel::SearchModelsAsync(std::string text, std::optional<base::Guid> parentId)
{
    auto groups = services_.Groups;
    auto found = co_await groups->SearchByTextAsync(std::move(text), kind_, parentId);
    auto counted = co_await CountedAsync(std::move(found));
    co_return counted;
}

async::Task<std::vector<models::ServiceRecordM>>
SectionListViewModel::CountedAsync(std::vector<models::ServiceRecordM> groups)
{
    // Counted with the fetch, so a row shows its number as soon as it is drawn.
    std::map<base::Guid, std::int32_t> counts;
    // Held locally so the counter outlives the waits of the loop, which counts one group after
    // another.
    auto counter = services_.Counter;
    for (const auto& group : groups) {
        // A group without a key can't be looked up later, so it stays in the list and its row gets
        // no count.
        if (!group.Id)
            continue;
        counts[*group.Id] = co_await counter->CountAsync(*group.Id, models::ToInt(kind_), {});
    }
    // Replaced in one step after the last count, so the map of the previous fetch stays whole
    // during the waits and when a count throws. If groups A and B count 12 and 0, both get an
    // entry, so B's row is given 0 rather than no count.
    counts_ = std::move(counts);
    co_return groups;
}

SectionListViewModel::ItemPtr SectionListViewModel::CreateItem()
{
    const auto& parents = services_.Parents;
    const auto& counter = services_.Counter;
    switch (kind_) {
    case models::ContentKind::Live:
        return std::make_shared<KindZeroItemViewModel>(parents, counter, counter, loggerFactory_);
    case models::ContentKind::Film:
        return std::make_shared<KindOneItemViewModel>(parents, counter, counter, loggerFactory_);
    case models::ContentKind::Series:
        // This class takes its arguments in another order than the two above: the counters first,
        // the parents near the end.
        return std::make_shared<KindTwoItemViewModel>(counter, counter, loggerFactory_, parents);
    }
    throw std::invalid_argument("SectionListViewModel: unknown content kind");
}

SectionListViewModel::ItemPtr SectionListViewModel::ItemFor(models::ServiceRecordM model)
{
    std::optional<std::int32_t> count;
    // The key is read here because the model is moved into the base call below.
    if (model.Id)
        if (const auto found = counts_.find(*model.Id); found != counts_.end())
            count = found->second;
    auto item = BaseKindViewModelF::ItemFor(std::move(model));
    item->SetCount(count);
    return item;
}

const mvvm::PropertyRegistry& SectionListViewModel::Properties() const
{
    static const auto registry = mvvm::PropertyRegistry::Extending(BaseKindViewModelF::Properties())
                                     .Add(kTitleProperty, &SectionListViewModel::Title);
    return registry;
}

} // namespace tavlo::viewmodels
