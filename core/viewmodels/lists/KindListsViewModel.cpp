/*
 * Supplies the kind lists of the base class with the models of one source and builds the parameter
 * a channel is opened with. That parameter is an owner record made on the spot, with a title from
 * the text service and, where known, the parent of the channel's linked record.
 */
#include "core/viewmodels/lists/KindListsViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"

namespace tavlo::viewmodels {
namespace {

// The parent of the record linked to a channel, when that record has loaded and has one.
std::optional<base::Guid> ParentOf(const std::any& linked)
{
    // The pointer form of any_cast answers null on a type mismatch instead of throwing, so the
    // three ways a record may be held can be tried in turn.
    if (const auto* record = std::any_cast<models::ServiceRecordM>(&linked))
        return models::ParentId(*record);
    // Two things can be missing here: the any may hold another type, or it holds the optional but
    // the optional is empty. Only the second ends the search with no parent; the first goes on to
    // the next form.
    if (const auto* held = std::any_cast<std::optional<models::ServiceRecordM>>(&linked))
        return *held ? models::ParentId(**held) : std::nullopt;
    if (const auto* shared = std::any_cast<std::shared_ptr<models::ServiceRecordM>>(&linked))
        return *shared ? models::ParentId(**shared) : std::nullopt;
    // An empty any, or one of some other type, ends here and counts as having no parent.
    return std::nullopt;
}

} // namespace

KindListsViewModel::KindListsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IModelSource<models::ChannelModel>> modelSource,
    std::shared_ptr<IOpenService> openService, std::shared_ptr<IRecordService> changeSource,
    std::shared_ptr<app::TextService> textService, di::ServiceProvider& services,
    std::shared_ptr<const EntryItemKinds> itemKinds)
    : ContentKindListsViewModel(std::move(loggerFactory), std::move(navigationService),
                                std::move(openService), std::move(changeSource), services,
                                std::move(itemKinds)),
      modelSource_(std::move(modelSource)), textService_(std::move(textService))
{}

KindListsViewModel::~KindListsViewModel() = default;

async::Task<std::vector<models::ChannelModel>> KindListsViewModel::FetchModelsAsync()
{
    auto source = modelSource_;
    // Both arguments are absent, so the source is asked for everything without narrowing.
    auto models = co_await source->GetAllModelsAsync(std::nullopt, std::nullopt);
    co_return models;
}

// A new top-level entry each time. A channel whose linked record has not loaded yet opens
// without a parent instead of failing.
std::any KindListsViewModel::ChannelParameter(const ChannelItemViewModel& channel)
{
    models::OwnerRecord placeholder;
    models::SpecialNumber(placeholder) = models::kSpecialEntryNumber;
    models::Key(placeholder) =
        textService_->GetText(std::nullopt, std::nullopt, "SpecialEntryTitle");
    models::Marker(placeholder) = 0;
    // With no parent found this stores an empty value, which leaves the record at the top level.
    models::ParentId(placeholder) = ParentOf(channel.LinkedRecord());
    return placeholder;
}

} // namespace tavlo::viewmodels
