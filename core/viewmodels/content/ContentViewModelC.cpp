/*
 * Keeps a list of entries by key: a refresh message supplies the keys and an optional playlist
 * scope, and each load turns them into rows through the entry store and the row container. The
 * message route is OnRefreshMessage, ReloadItemsAsync, then MayReloadAsync, and only an accepted
 * reload changes the stored keys, which LoadItemsAsync reads afterwards. Opening, marking and the
 * options sheet work on a single row and branch on the kind in the rules. The sheet's actions hold
 * the list weakly, since they can be chosen long after the sheet was built.
 */
#include "core/viewmodels/content/ContentViewModelC.h"

#include "core/data/LocalStore3.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "platform/mvvm/NavigationService.h"

#include <stdexcept>
#include <utility>

namespace tavlo::viewmodels {

namespace {

// The alert of a reload that the user declined while items are locked.
constexpr const char* kLockedMessageKey = "MenuLockedMessage";
constexpr const char* kLockedTitleKey = "MenuLockedTitle";
constexpr const char* kLockedButtonKey = "AlertButton";

} // namespace

// The row container is kept as a plain pointer, so it must outlive this list. The services are
// checked after the move, through the member, because the parameter is empty by then.
ContentViewModelC::ContentViewModelC(
    Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IRecordingFolderProvider> folderProvider,
    std::shared_ptr<IFileSuffixProvider> suffixProvider,
    std::shared_ptr<IRecordingScheduler> recordingScheduler,
    std::shared_ptr<app::IDownloadSaver> downloadSaver,
    std::shared_ptr<app::IDownloadReader> downloadReader,
    std::shared_ptr<IRecordService> changeSource, std::shared_ptr<IOpenService> openService,
    std::shared_ptr<IRecordService> recordStore,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService, std::shared_ptr<base::Messenger> messenger,
    std::shared_ptr<IGateService> gateService, std::shared_ptr<IActionService> actionService,
    Services services, di::ServiceProvider& rows)
    : BaseKindViewModelC(std::move(loggerFactory), std::move(navigationService),
                         std::move(folderProvider), std::move(suffixProvider),
                         std::move(recordingScheduler), std::move(downloadSaver),
                         std::move(downloadReader), std::move(changeSource), std::move(openService),
                         std::move(recordStore), std::move(dialogService), std::move(textService),
                         std::move(messenger), std::move(gateService), std::move(actionService)),
      rules_(rules), services_(std::move(services)), rows_(&rows)
{
    if (!services_.Entries || !services_.Channels || !services_.Readiness ||
        !services_.Membership || !services_.LockedItems || !services_.Downloads)
        throw std::invalid_argument("ContentViewModelC needs every one of its services");
    // The entries the latest load brought, when the list opens after they were announced.
    if (services_.Refresher) {
        // Only the keys and the scope are taken over here; the rows appear with the first load.
        // Without a refresher or a kept message the key list stays empty, and a load gives no
        // rows.
        if (auto latest = services_.Refresher->LatestNewEntries(rules_.ContentType)) {
            keys_ = latest->Keys();
            scope_ = latest->Scope();
        }
    }
    // shared_from_this cannot be used during construction, so the command captures the plain
    // pointer.
    itemOptionsCommand_ =
        std::make_shared<ItemCommand>([this](Row row, async::CancellationToken token) {
            return ShowItemOptionsAsync(std::move(row), std::move(token));
        });
}

void ContentViewModelC::OnRefreshMessage(const ListRefreshMessage& message)
{
    // Messages for other lists are dropped before a task is started. ReloadItemsAsync tests the
    // type again because it is public and can be called directly.
    if (message.ContentType() != rules_.ContentType)
        return;
    List::Start(weak_from_this().lock(), ReloadItemsAsync(message, {}), Logger());
}

// Asks only when it has to: a series list returns true without counting, a live list with 0 locked
// items returns true after counting, and with 2 locked items the gate's answer decides.
async::Task<bool> ContentViewModelC::MayReloadAsync(async::CancellationToken token)
{
    if (!rules_.ChecksLockedItems)
        co_return true;
    auto locked = services_.LockedItems;
    const std::size_t count = co_await locked->CountAsync(std::move(token));
    if (count == 0)
        co_return true;
    auto gate = GateService();
    const bool confirmed = co_await gate->SecondCheckAsync();
    co_return confirmed;
}

async::Task<void> ContentViewModelC::ReloadItemsAsync(ListRefreshMessage message,
                                                      async::CancellationToken token)
{
    if (message.ContentType() != rules_.ContentType)
        co_return;
    // The question comes before the keys are touched. After a no, the old keys and scope are still
    // in place, so a later RefreshAsync loads the same entries as before.
    const bool mayReload = co_await MayReloadAsync(std::move(token));
    if (!mayReload) {
        DialogService()->Alert(Text(kLockedMessageKey), Text(kLockedTitleKey),
                               Text(kLockedButtonKey));
        co_return;
    }
    keys_ = message.Keys();
    scope_ = message.Scope();
    // The new keys and scope must be stored before this load, which takes no arguments and works
    // from the members. HasItems is announced after the load has been awaited, so listeners read
    // the new state.
    co_await PublishLoadAsync(List::AtStart::EmptyList);
    co_await RaisePropertyChangedAsync("HasItems");
}

// Loads the current keys again without asking about locked items, since the set of entries does
// not change.
async::Task<void> ContentViewModelC::RefreshAsync()
{
    co_await PublishLoadAsync(List::AtStart::EmptyList);
    co_await RaisePropertyChangedAsync("HasItems");
}

async::Task<std::vector<ContentViewModelC::Row>> ContentViewModelC::LoadItemsAsync()
{
    // The message's keys, in its order: entries that are gone, of another kind or of another
    // playlist than the message's are left out, as are entries no row is registered for.
    const auto keys = keys_;
    // Keys and scope are copied because a reload may replace the members while an entry is
    // awaited; looping over the member itself would then use invalid iterators.
    const auto scope = scope_;
    auto entries = services_.Entries;
    std::vector<Row> rows;
    for (const auto& key : keys) {
        // Entries are fetched one after another, which keeps the rows in key order. A key that
        // occurs twice gives two rows.
        auto entry = co_await entries->GetAsync(key);
        if (!entry || !models::IsOfKind(*entry, rules_.Kind))
            continue;
        // Without a scope, entries of every playlist pass.
        if (scope && models::PlaylistId(*entry) != scope)
            continue;
        if (auto row = ContentRows::RowFor(*rows_, std::move(*entry)))
            rows.push_back(std::move(row));
    }
    co_return rows;
}

async::Task<void> ContentViewModelC::RunItemActionAsync(Row row, async::CancellationToken token)
{
    co_await OpenItemAsync(std::move(row), std::move(token));
}

async::Task<void> ContentViewModelC::OpenItemAsync(Row row, async::CancellationToken token)
{
    if (!row || !row->Model())
        co_return;
    // A series is a group of episodes, so it leads to the episodes screen, with its playlist id
    // and name as parameters. The other kinds go to the open service, with an empty screen
    // parameter if the list was opened without one.
    if (rules_.Kind == models::ContentKind::Series) {
        const auto& model = *row->Model();
        auto navigation = Navigation();
        co_await navigation->NavigateAsync<EpisodesViewModel>(
            std::optional<ScreenParameter>(ScreenParameter(std::nullopt, models::PlaylistId(model),
                                                           std::nullopt, models::Name(model))),
            mvvm::PresentationBundle{}, std::move(token));
        co_return;
    }
    auto open = OpenService();
    co_await open->OpenAsync(
        ContentRows::OpenRequestFor(*row, Parameter().value_or(ScreenParameter{})),
        std::move(token));
}

async::Task<void> ContentViewModelC::MarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(services_.Channels, std::move(row), true);
}

async::Task<void> ContentViewModelC::UnmarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(services_.Channels, std::move(row), false);
}

async::Task<void> ContentViewModelC::ShowItemOptionsAsync(Row row, async::CancellationToken token)
{
    // A row that lost its model has nothing to mark, locate or open: no sheet rather than a
    // null access.
    if (!row || !row->Model())
        co_return;
    // The model is held for the whole method, so the options describe one and the same model even
    // if the row gets another during an await.
    const auto model = row->Model();
    const bool live = rules_.Kind == models::ContentKind::Live;
    // The stored download is looked up first because the cancel option below depends on its state.
    // If none is found, the row keeps the item it already had.
    if (live && model->Id) {
        auto downloads = services_.Downloads;
        auto found = co_await downloads->GetByKeyAsync(
            ProgressItemViewModel::DownloadKeyFor(*model->Id), token);
        if (found)
            row->SetItem(std::make_shared<models::DownloadModel>(std::move(*found)));
    }

    // A strong pointer in the sheet's actions would keep the list alive for as long as the sheet
    // exists.
    std::weak_ptr<ContentViewModelC> weak =
        std::static_pointer_cast<ContentViewModelC>(shared_from_this());
    auto start = [weak, logger = Logger()](auto work) {
        return ContentRows::StartAction(weak, logger, std::move(work));
    };
    auto open =
        start([row](ContentViewModelC& vm) { return vm.ItemActionCommand()->ExecuteAsync(row); });
    // Offers the opposite of the current mark: a marked entry gets SheetOption5, which unmarks it,
    // an unmarked one SheetOption4. It captures locals by reference and so must not be stored in
    // the sheet itself.
    auto mark = [&]() -> mvvm::SheetOption {
        if (models::IsMarked(*model))
            return {Text("SheetOption5"),
                    start([row](ContentViewModelC& vm) { return vm.UnmarkItemAsync(row); })};
        return {Text("SheetOption4"),
                start([row](ContentViewModelC& vm) { return vm.MarkItemAsync(row); })};
    };
    const bool ready = services_.Readiness->Status() == kReady;
    std::vector<mvvm::SheetOption> options;
    // The order of the pushes is the order in the sheet. A live row with a linked record and a
    // download in state 2 gets SheetOption1, SheetOption2, the mark option and SheetOption7; in
    // state 3 the last is left out.
    switch (rules_.Kind) {
    case models::ContentKind::Live:
        options.push_back({Text("SheetOption1"), open});
        if (row->LinkedRecord().has_value())
            options.push_back({Text("SheetOption2"), [weak, row] {
                                   if (auto vm = weak.lock())
                                       vm->ItemEvent.Raise(row);
                               }});
        options.push_back(mark());
        if (row->Item() && row->Item()->State == kDownloadRunning)
            options.push_back({Text("SheetOption7"), start([row](ContentViewModelC& vm) {
                                   return vm.CancelRecordingAsync(row);
                               })});
        break;
    case models::ContentKind::Series:
        // Marking comes first for series, then the episodes.
        options.push_back(mark());
        options.push_back({Text("SheetOption3"), open});
        break;
    case models::ContentKind::Film:
        options.push_back({Text("SheetOption3"), open});
        break;
    }
    // Series never get a membership option, and other kinds get one only in the ready state. The
    // address is captured by value, so the chosen action works on the address that was looked up
    // here.
    if (rules_.Kind != models::ContentKind::Series && ready) {
        auto location = OpenRequest::AddressOf(model.get()).value_or("");
        auto membership = services_.Membership;
        const bool member = co_await membership->ContainsAsync(location, token);
        if (member)
            options.push_back({Text("OptionWhenPresent"), start([location](ContentViewModelC& vm) {
                                   return vm.RunSecondActionAsync(location);
                               })});
        else
            options.push_back({Text("OptionWhenAbsent"), start([location](ContentViewModelC& vm) {
                                   return vm.RunFirstActionAsync(location);
                               })});
    }
    mvvm::OptionsSheet sheet;
    sheet.Options = std::move(options);
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
    DialogService()->ShowOptionsSheet(std::move(sheet));
}

const mvvm::PropertyRegistry& ContentViewModelC::Properties() const
{
    // Built once, on the first call, and shared by all lists of this class, so it may hold member
    // pointers but nothing that belongs to one instance.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseKindViewModelC::Properties())
            .Add("ItemOptionsCommand", &ContentViewModelC::ItemOptionsCommand);
    return registry;
}

} // namespace tavlo::viewmodels
