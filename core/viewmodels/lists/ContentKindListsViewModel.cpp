/*
 * Sorts fetched models into one holder of per-kind lists and opens the item the user picks. A load
 * runs from the subclass's model fetch through item creation to a single holder, which the list
 * engine publishes. Initialisation and change notifications share that path. Opening branches on
 * the item's exact type: channels become open requests, other items are navigated to.
 */
#include "core/viewmodels/lists/ContentKindListsViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/KeepAlive.h"

#include <typeinfo>

namespace tavlo::viewmodels {

ContentKindListsViewModel::ContentKindListsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IOpenService> openService, std::shared_ptr<IRecordService> changeSource,
    di::ServiceProvider& services, std::shared_ptr<const EntryItemKinds> itemKinds)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      openService_(std::move(openService)), changeSource_(std::move(changeSource)),
      services_(&services),
      itemKinds_(itemKinds ? std::move(itemKinds) : std::make_shared<const EntryItemKinds>())
{
    auto open = [this](Item item, async::CancellationToken token) {
        // The owner is looked up when the command runs, because no shared pointer owns the object
        // during construction.
        return KeepAlive(weak_from_this().lock(), OpenItemAsync(std::move(item), std::move(token)));
    };
    itemSelectedCommand_ = std::make_shared<ItemCommand>(std::move(open));
}

ContentKindListsViewModel::~ContentKindListsViewModel() = default;

async::Task<void> ContentKindListsViewModel::InitializeAsync()
{
    co_await LoadAsync();
    // Attached only after the first load completes, so a load that throws leaves no handler
    // behind.
    list_.AttachOnce(*changeSource_, *this, &ContentKindListsViewModel::OnRecordsChanged);
}

void ContentKindListsViewModel::OnRecordsChanged()
{
    List::Start(weak_from_this().lock(), LoadAsync(), Logger());
}

void ContentKindListsViewModel::DetachChangeHandler()
{
    list_.Detach();
}

void ContentKindListsViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    ViewModel::ViewDestroy(viewFinishing);
    // Any other value keeps the handler, so the list goes on following changes.
    if (viewFinishing == mvvm::ViewFinishing::Yes)
        DetachChangeHandler();
}

void ContentKindListsViewModel::Publish(std::shared_ptr<ContentKindLists> lists)
{
    list_.Items().Clear();
    list_.Items().Add(std::move(lists));
}

async::Task<void> ContentKindListsViewModel::LoadAsync()
{
    auto fetch = FetchListsAsync();
    co_await list_.LoadAsync(List::AtStart::EmptyList, List::OnPublish::ReplaceAll,
                             std::move(fetch));
}

async::Task<std::vector<std::shared_ptr<ContentKindLists>>>
ContentKindListsViewModel::FetchListsAsync()
{
    auto lists = std::make_shared<ContentKindLists>();
    // The local copy keeps the kinds alive across the suspension below.
    auto kinds = itemKinds_;
    auto models = co_await FetchModelsAsync();
    for (const auto& model : models) {
        const auto kind = Kind(model);
        if (!kind)
            continue;
        auto item = ContentKindItems::Create(model, *services_, *kinds);
        ContentKindItems::Append(*lists, *kind, std::move(item));
    }
    // The result has exactly one element even when no model has a kind: three models with one
    // lacking a kind give one holder built from two items.
    std::vector<std::shared_ptr<ContentKindLists>> published{std::move(lists)};
    co_return published;
}

async::Task<void> ContentKindListsViewModel::OpenItemAsync(Item item,
                                                           async::CancellationToken token)
{
    if (!item)
        co_return;
    // An exact type match, so a class derived from ChannelItemViewModel would take the navigation
    // path below.
    if (typeid(*item) == typeid(ChannelItemViewModel)) {
        const auto& channel = static_cast<const ChannelItemViewModel&>(*item);
        auto request = ContentKindItems::ChannelRequest(channel);
        request.Parameter = ChannelParameter(channel);
        auto openService = openService_;
        co_await openService->OpenAsync(std::move(request), std::move(token));
        co_return;
    }
    co_await ContentKindItems::NavigateAsync(std::move(item), Navigation(), itemKinds_,
                                             std::move(token));
}

} // namespace tavlo::viewmodels
