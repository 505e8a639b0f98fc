/*
 * Turns playlist models into list items by content kind, sorts those items into lists and opens
 * them. Create chooses the item type from the model's kind, and Append files the result under the
 * kind its caller passes. Films and series go through the registered EntryItemKinds both when made
 * and when opened, while live channels have a fixed item type and get an OpenRequest from
 * ChannelRequest instead.
 */
#include "core/viewmodels/items/EntryItemKinds.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"

namespace tavlo::viewmodels {

std::shared_ptr<BaseEntityItemViewModel> ContentKindItems::Create(const models::ChannelModel& model,
                                                                  di::ServiceProvider& services,
                                                                  const EntryItemKinds& kinds)
{
    const auto kind = Kind(model);
    if (!kind)
        return nullptr;
    std::shared_ptr<BaseEntityItemViewModel> item;
    switch (*kind) {
    case models::ToInt(models::ContentKind::Live):
        item = services.TryResolve<ChannelItemViewModel>();
        break;
    case models::ToInt(models::ContentKind::Film):
        // Calling an empty std::function throws, so a kind registered without Create leaves `item`
        // null instead.
        if (kinds.KindOne.Create)
            item = kinds.KindOne.Create(services);
        break;
    case models::ToInt(models::ContentKind::Series):
        if (kinds.KindTwo.Create)
            item = kinds.KindTwo.Create(services);
        break;
    default:
        return nullptr;
    }
    // The item gets its own copy of the model, so later changes to the item's model do not reach
    // the caller's.
    if (item)
        item->SetModel(std::make_shared<models::ChannelModel>(model));
    return item;
}

void ContentKindItems::Append(ContentKindLists& lists, std::int32_t kind,
                              std::shared_ptr<BaseEntityItemViewModel> item)
{
    if (!item)
        return;
    switch (kind) {
    case models::ToInt(models::ContentKind::Live):
        // The live list holds ChannelItemViewModel pointers, so an item of another type passed
        // with the live kind is left out.
        if (auto channel = std::dynamic_pointer_cast<ChannelItemViewModel>(item))
            lists.KindZeroList().push_back(std::move(channel));
        break;
    case models::ToInt(models::ContentKind::Film):
        lists.KindOneList().push_back(std::move(item));
        break;
    case models::ToInt(models::ContentKind::Series):
        lists.KindTwoList().push_back(std::move(item));
        break;
    default:
        break;
    }
}

OpenRequest ContentKindItems::ChannelRequest(const ChannelItemViewModel& item)
{
    OpenRequest request;
    const auto& model = item.Model();
    if (model)
        request.Model = *model;
    // Without a model this passes null to AddressOf, and request.Model keeps its initial value.
    request.Address = OpenRequest::AddressOf(model.get());
    if (item.CurrentProgramme())
        request.CurrentProgramme = *item.CurrentProgramme();
    if (item.NextProgramme())
        request.NextProgramme = *item.NextProgramme();
    return request;
}

bool ContentKindItems::IsKindOneOrTwo(const BaseEntityItemViewModel& item,
                                      const EntryItemKinds& kinds)
{
    // typeid on a reference to a polymorphic object gives its dynamic type. The comparison is
    // exact, so an item of a class derived from the registered one does not match.
    const std::type_index type(typeid(item));
    return (kinds.KindOne.Open && type == kinds.KindOne.Type) ||
           (kinds.KindTwo.Open && type == kinds.KindTwo.Type);
}

async::Task<void>
ContentKindItems::NavigateAsync(std::shared_ptr<BaseEntityItemViewModel> item,
                                std::shared_ptr<mvvm::NavigationService> navigation,
                                std::shared_ptr<const EntryItemKinds> kinds,
                                async::CancellationToken token)
{
    if (!item || !kinds || !navigation)
        co_return;
    // Read before `item` is moved into Open below. The exact match is also what makes the
    // static_pointer_cast in EntryItemKind::Of valid.
    const std::type_index type(typeid(*item));
    const EntryItemKind* target = nullptr;
    if (kinds->KindOne.Open && type == kinds->KindOne.Type)
        target = &kinds->KindOne;
    else if (kinds->KindTwo.Open && type == kinds->KindTwo.Type)
        target = &kinds->KindTwo;
    if (!target)
        co_return;
    // `target` points into `kinds`, and Open gets `navigation` by reference; both parameters stay
    // in this coroutine's frame until the awaited navigation ends. Its bool result is dropped.
    auto navigate = target->Open(*navigation, std::move(item), std::move(token));
    co_await std::move(navigate);
}

} // namespace tavlo::viewmodels
