#include "core/viewmodels/lists/KindListsViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::viewmodels {
namespace {

// The parent of the record linked to a channel, when that record has loaded and has one.
std::optional<base::Guid> ParentOf(const std::any& linked)
{
    if (const auto* record = std::any_cast<models::ServiceRecordM>(&linked))
        return models::ParentId(*record);
    if (const auto* held = std::any_cast<std::optional<models::ServiceRecordM>>(&linked))
        return *held ? models::ParentId(**held) : std::nullopt;
    if (const auto* shared = std::any_cast<std::shared_ptr<models::ServiceRecordM>>(&linked))
        return *shared ? models::ParentId(**shared) : std::nullopt;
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
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      modelSource_(std::move(modelSource)), openService_(std::move(openService)),
      changeSource_(std::move(changeSource)), textService_(std::move(textService)),
      services_(&services),
      itemKinds_(itemKinds ? std::move(itemKinds) : std::make_shared<const EntryItemKinds>())
{
    auto open = [this](Item item, async::CancellationToken token) {
        return KeepAlive(weak_from_this().lock(), OpenItemAsync(std::move(item), std::move(token)));
    };
    itemSelectedCommand_ = std::make_shared<ItemCommand>(std::move(open));
}

KindListsViewModel::~KindListsViewModel() = default;

async::Task<void> KindListsViewModel::InitializeAsync()
{
    co_await LoadAsync();
    std::weak_ptr<KindListsViewModel> weakSelf =
        std::static_pointer_cast<KindListsViewModel>(weak_from_this().lock());
    auto logger = Logger();
    // The source may report from any thread; the reload runs on the main thread.
    auto handler = [weakSelf, logger] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        async::FireAndForget(KeepAlive(self, self->LoadAsync()), logger);
    };
    changedSubscription_ = changeSource_->SubscribeChanged(std::move(handler));
}

void KindListsViewModel::DetachChangeHandler()
{
    changedSubscription_.Reset();
}

void KindListsViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    ViewModel::ViewDestroy(viewFinishing);
    if (viewFinishing == mvvm::ViewFinishing::Yes)
        DetachChangeHandler();
}

async::Task<void> KindListsViewModel::LoadAsync()
{
    const auto ticket = loads_.Begin();
    auto lists = std::make_shared<ContentKindLists>();
    items_.Clear();
    auto source = modelSource_;
    auto kinds = itemKinds_;
    auto models = co_await source->GetAllModelsAsync(std::nullopt, std::nullopt);
    for (const auto& model : models) {
        const auto kind = Kind(model);
        if (!kind)
            continue;
        auto item = ContentKindItems::Create(model, *services_, *kinds);
        ContentKindItems::Append(*lists, *kind, std::move(item));
    }
    // A load overtaken by a newer one adds nothing, so Items never holds two sets of lists.
    if (!loads_.IsLatest(ticket))
        co_return;
    items_.Clear();
    items_.Add(std::move(lists));
}

async::Task<void> KindListsViewModel::OpenItemAsync(Item item, async::CancellationToken token)
{
    if (!item)
        co_return;
    if (typeid(*item) == typeid(ChannelItemViewModel)) {
        const auto& channel = static_cast<const ChannelItemViewModel&>(*item);
        // A new top-level entry each time. A channel whose linked record has not loaded yet
        // opens without a parent instead of failing.
        models::OwnerRecord placeholder;
        models::SpecialNumber(placeholder) = models::kSpecialEntryNumber;
        models::Key(placeholder) =
            textService_->GetText(std::nullopt, std::nullopt, "SpecialEntryTitle");
        models::Marker(placeholder) = 0;
        models::ParentId(placeholder) = ParentOf(channel.LinkedRecord());
        auto request = ContentKindItems::ChannelRequest(channel);
        request.Parameter = std::move(placeholder);
        auto openService = openService_;
        co_await openService->OpenAsync(std::move(request), std::move(token));
        co_return;
    }
    co_await ContentKindItems::NavigateAsync(std::move(item), Navigation(), itemKinds_,
                                             std::move(token));
}

} // namespace tavlo::viewmodels
