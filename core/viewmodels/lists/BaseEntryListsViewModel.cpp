#include "core/viewmodels/lists/BaseEntryListsViewModel.h"

#include "core/models/CompositeReference.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "platform/async/FireAndForget.h"

#include <algorithm>

namespace tavlo::viewmodels {
namespace {

// The record an entry names, when it is a playlist item; a reference that cannot be read
// names nothing, so one damaged row never hides the rest of the list.
std::optional<base::Guid> ListedId(const models::LinkModel& entry)
{
    try {
        const models::CompositeReference reference(entry.Text);
        const auto id = reference.ReferencedId();
        if (!id)
            return std::nullopt;
        if (reference.ReferencedType() != BaseEntryListsViewModel::kListedType)
            return std::nullopt;
        return id;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

BaseEntryListsViewModel::BaseEntryListsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IEntryLookup> entryLookup, std::shared_ptr<IRecordSource> recordSource,
    std::shared_ptr<IOpenService> openService, std::shared_ptr<IRecordService> entryStore,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService, di::ServiceProvider& services,
    std::shared_ptr<const EntryItemKinds> itemKinds)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      entryLookup_(std::move(entryLookup)), recordSource_(std::move(recordSource)),
      openService_(std::move(openService)), entryStore_(std::move(entryStore)),
      dialogService_(std::move(dialogService)), textService_(std::move(textService)),
      services_(&services),
      itemKinds_(itemKinds ? std::move(itemKinds) : std::make_shared<const EntryItemKinds>())
{
    auto open = [this](Item item, async::CancellationToken token) {
        return KeepAlive(weak_from_this().lock(), OpenItemAsync(std::move(item), std::move(token)));
    };
    itemSelectedCommand_ = std::make_shared<ItemCommand>(std::move(open));
    auto options = [this](Item item) { ShowItemOptions(std::move(item)); };
    itemOptionsCommand_ = std::make_shared<mvvm::Command<Item>>(std::move(options));
    // Through the virtual, so that a subclass's removal runs.
    auto remove = [this](Item item, async::CancellationToken token) {
        return KeepAlive(weak_from_this().lock(),
                         RemoveItemAsync(std::move(item), std::move(token)));
    };
    removeItemCommand_ = std::make_shared<ItemCommand>(std::move(remove));
}

BaseEntryListsViewModel::~BaseEntryListsViewModel() = default;

std::string BaseEntryListsViewModel::Text(const char* key) const
{
    return textService_->GetText(std::nullopt, std::nullopt, key);
}

async::Task<void> BaseEntryListsViewModel::InitializeAsync()
{
    co_await LoadAsync();
    std::weak_ptr<BaseEntryListsViewModel> weakSelf = Self<BaseEntryListsViewModel>();
    auto logger = Logger();
    // The store may report from any thread; the reload runs on the main thread.
    auto handler = [weakSelf, logger] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        async::FireAndForget(KeepAlive(self, self->LoadAsync()), logger);
    };
    changedSubscription_ = entryStore_->SubscribeChanged(std::move(handler));
}

void BaseEntryListsViewModel::DetachChangeHandler()
{
    changedSubscription_.Reset();
}

void BaseEntryListsViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    ViewModel::ViewDestroy(viewFinishing);
    if (viewFinishing == mvvm::ViewFinishing::Yes)
        DetachChangeHandler();
}

void BaseEntryListsViewModel::Publish(std::shared_ptr<ContentKindLists> lists)
{
    items_.Clear();
    items_.Add(std::move(lists));
}

async::Task<void> BaseEntryListsViewModel::LoadAsync()
{
    const auto ticket = loads_.Begin();
    auto lists = std::make_shared<ContentKindLists>();
    items_.Clear();
    auto lookup = entryLookup_;
    auto source = recordSource_;
    auto kinds = itemKinds_;
    auto entries = co_await lookup->GetAllEntriesAsync(std::nullopt, true);
    // Newest first, as the other entry lists; entries without a stamp go last.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.Stamp.value_or(base::DateTime::MinValue()) >
               b.Stamp.value_or(base::DateTime::MinValue());
    });
    for (const auto& entry : entries) {
        const auto id = ListedId(entry);
        if (!id)
            continue;
        auto model = co_await source->GetRecordAsync(*id, std::nullopt, false);
        if (!model)
            continue;
        const auto kind = Kind(*model);
        auto item = ContentKindItems::Create(*model, *services_, *kinds);
        if (kind)
            ContentKindItems::Append(*lists, *kind, std::move(item));
    }
    // A load overtaken by a newer one adds nothing: two overlapping loads never leave two
    // sets of lists.
    if (!loads_.IsLatest(ticket))
        co_return;
    Publish(std::move(lists));
}

async::Task<void> BaseEntryListsViewModel::OpenItemAsync(Item item, async::CancellationToken token)
{
    if (!item)
        co_return;
    if (typeid(*item) == typeid(ChannelItemViewModel)) {
        const auto& channel = static_cast<const ChannelItemViewModel&>(*item);
        auto request = ContentKindItems::ChannelRequest(channel);
        request.Parameter = channel.LinkedRecord();
        auto openService = openService_;
        co_await openService->OpenAsync(std::move(request), std::move(token));
        co_return;
    }
    co_await ContentKindItems::NavigateAsync(std::move(item), Navigation(), itemKinds_,
                                             std::move(token));
}

void BaseEntryListsViewModel::ShowItemOptions(Item item)
{
    mvvm::OptionsSheet sheet;
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
    std::weak_ptr<ItemCommand> weakCommand = removeItemCommand_;
    auto remove = [weakCommand, item] {
        if (auto command = weakCommand.lock())
            command->Execute(std::any(item));
    };
    sheet.Options.push_back(mvvm::SheetOption{Text("RemoveOption"), std::move(remove)});
    dialogService_->ShowOptionsSheet(std::move(sheet));
}

async::Task<void> BaseEntryListsViewModel::RemoveItemAsync(Item item,
                                                           async::CancellationToken token)
{
    auto dialogs = dialogService_;
    auto lookup = entryLookup_;
    auto store = entryStore_;
    auto message = Text("RemoveConfirmationMessage");
    std::optional<std::string> title = Text("RemoveConfirmationTitle");
    const bool confirmed = co_await dialogs->ConfirmAsync(std::move(message), std::move(title),
                                                          std::nullopt, std::nullopt, token);
    if (!confirmed || !item || !item->Model())
        co_return;
    auto entry = co_await lookup->FindEntryAsync(*item->Model(), token);
    if (!entry)
        co_return;
    co_await store->RemoveAsync(entry->Id.value_or(base::Guid()), std::move(token), false);
}

} // namespace tavlo::viewmodels
