/*
 * Runs a content list for one content kind, with the rules deciding which entries it fetches and
 * which options a row offers. LoadItemsAsync fetches the models through FetchSectionAsync, which
 * chooses by filter, marker or owner key, and RowsFor turns them into rows. FilterItemsAsync
 * changes the shared filter_ and publishes a new load. The options sheet is put together on
 * request from the row, the rules and the current readiness status.
 */
#include "core/viewmodels/content/ContentListViewModel.h"

#include "core/viewmodels/content/ContentRows.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "platform/async/FireAndForget.h"

#include <utility>

namespace tavlo::viewmodels {

namespace {

// The state in which a download's transfer still runs and can be cancelled.
constexpr std::int32_t kDownloadRunning = 2;

} // namespace

// The container is kept as a plain pointer, so it must outlive the list.
ContentListViewModel::ContentListViewModel(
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
    std::shared_ptr<app::TextService> textService, std::shared_ptr<IGateService> gateService,
    std::shared_ptr<IActionService> actionService, ContentServices contentServices,
    di::ServiceProvider& rows)
    : BaseContentListViewModel(
          std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
          std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
          std::move(downloadReader), std::move(changeSource), std::move(openService),
          std::move(recordStore), std::move(dialogService), std::move(textService),
          std::move(gateService), std::move(actionService)),
      rules_(rules), content_(std::move(contentServices)), rows_(&rows)
{
    // Both commands capture a bare this, so they must not run once the list is gone.
    auto options = [this](Row row, async::CancellationToken token) {
        return ShowItemOptionsAsync(std::move(row), std::move(token));
    };
    itemOptionsCommand_ = std::make_shared<ItemCommand>(std::move(options));
    auto filter = [this](std::optional<std::string> text, async::CancellationToken) {
        return FilterItemsAsync(std::move(text));
    };
    filterCommand_ =
        std::make_shared<mvvm::AsyncCommand<std::optional<std::string>>>(std::move(filter));
}

async::Task<void> ContentListViewModel::BeforeRemoveAsync(Row row)
{
    // Any state up to 2 is cancelled before the row goes, so 0 and 1 count here as well; the
    // options sheet offers cancelling for state 2 alone.
    if (row && row->Item() && row->Item()->State <= kDownloadRunning)
        co_await CancelRecordingAsync(row);
}

// A marker of 0 lists marked entries under either rule. A marker of 1 does so only under
// MarkerIsPresent, and without a marker the answer is no.
bool ContentListViewModel::ListsParent(const ScreenParameter& parameter) const
{
    if (!parameter.Marker)
        return false;
    return rules_.Parent == ParentRule::MarkerIsPresent || *parameter.Marker == 0;
}

async::Task<std::vector<models::ChannelModel>> ContentListViewModel::FetchSectionAsync()
{
    auto query = content_.Query;
    // This is a copy, so a parameter that changes during an await does not alter the fetch under
    // way.
    const auto parameter = Parameter().value_or(ScreenParameter{});
    // A filter comes before the marker and the owner key; the ids are still passed on to narrow
    // the search.
    if (filter_) {
        auto found =
            co_await query->QueryAsync(filter_, parameter.Id, parameter.ParentId, rules_.Kind);
        co_return found;
    }
    // Marked entries come from one parent when the parameter names one, otherwise from the whole
    // kind.
    if (ListsParent(parameter)) {
        std::vector<models::ChannelModel> marked;
        if (parameter.ParentId)
            marked = co_await query->GetByParentAsync(*parameter.ParentId, rules_.Kind);
        else
            marked = co_await query->GetByKindAsync(rules_.Kind);
        Logger()->Info("{}: section {} lists {} marked entries, {} rows before", "ContentList",
                       parameter.Id ? parameter.Id->ToString() : std::string("-"), marked.size(),
                       Items().Count());
        co_return marked;
    }
    if (parameter.Id) {
        auto owned = co_await query->GetByOwnerAsync(*parameter.Id, rules_.Kind);
        co_return owned;
    }
    // Reached without a filter, a usable marker or a key. The list stays empty and the log tells
    // why.
    Logger()->Warning("ContentList: a section without a key lists nothing");
    co_return std::vector<models::ChannelModel>{};
}

async::Task<std::vector<ContentListViewModel::Row>> ContentListViewModel::LoadItemsAsync()
{
    auto models = co_await FetchSectionAsync();
    co_return RowsFor(std::move(models));
}

std::vector<ContentListViewModel::Row>
ContentListViewModel::RowsFor(std::vector<models::ChannelModel> models)
{
    std::vector<Row> rows;
    rows.reserve(models.size());
    for (auto& model : models) {
        // RowFor may give no row for a model. Such a model is skipped, so there can be fewer rows
        // than models; the order is kept.
        if (auto row = ContentRows::RowFor(*rows_, std::move(model)))
            rows.push_back(std::move(row));
    }
    return rows;
}

async::Task<void> ContentListViewModel::FilterItemsAsync(std::optional<std::string> filter)
{
    // An empty text means no filter, so clearing the search brings the section back. filter_ must
    // be settled before the load is published, because the fetch reads it.
    filter_ = std::move(filter);
    if (filter_ && filter_->empty())
        filter_.reset();
    co_await PublishLoadAsync(List::AtStart::EmptyList);
}

async::Task<void> ContentListViewModel::MarkItemAsync(Row row)
{
    co_await SetMarkAsync(std::move(row), true);
}

async::Task<void> ContentListViewModel::UnmarkItemAsync(Row row)
{
    // The row is copied, not moved, because it is needed again for the removal below. If storing
    // the mark throws, the row stays in the list.
    co_await SetMarkAsync(row, false);
    const auto parameter = Parameter().value_or(ScreenParameter{});
    // A list with marker 0 shows marked entries, so an unmarked row leaves at once; other lists
    // keep it.
    if (parameter.Marker && *parameter.Marker == 0)
        Items().Remove(row);
}

async::Task<void> ContentListViewModel::SetMarkAsync(Row row, bool marked)
{
    co_await ContentRows::SetMarkAsync(content_.Channels, std::move(row), marked);
}

bool ContentListViewModel::DownloadsEnabled() const
{
    // The settings are optional in the container; without them downloads count as disabled.
    auto settings = rows_->TryResolve<IDownloadSettings>();
    return settings && settings->IsEnabled();
}

// Gathers the options in a fixed order: open, item event, marking, cancel, membership. Each has
// its own conditions, and the sheet is shown only after the last lookup has answered.
async::Task<void> ContentListViewModel::ShowItemOptionsAsync(Row row,
                                                             async::CancellationToken token)
{
    // A row that lost its model has nothing to act on: no sheet rather than a null access.
    if (!row || !row->Model())
        co_return;
    const auto model = row->Model();
    // Reads the stored download again so that the cancel option below judges its latest state. If
    // none is found, the row keeps the item it had.
    if (rules_.OffersDownloads && model->Id) {
        auto downloads = content_.Downloads;
        auto found = co_await downloads->GetByKeyAsync(
            ProgressItemViewModel::DownloadKeyFor(*model->Id), token);
        if (found)
            row->SetItem(std::make_shared<models::DownloadModel>(std::move(*found)));
    }

    // The strong pointer holds the list until this method ends. The options get only the weak one,
    // so an open sheet does not keep a closed list alive.
    auto self = std::static_pointer_cast<ContentListViewModel>(shared_from_this());
    std::weak_ptr<ContentListViewModel> weak = self;
    auto logger = Logger();
    // Actions start their work and return; a failure is logged, never shown by the sheet.
    auto start = [weak, logger](auto work) {
        // When the list is gone by the time an option is chosen, nothing happens. Otherwise the
        // strong pointer goes along with the work, which uses the list by reference.
        return [weak, logger, work]() {
            if (auto vm = weak.lock())
                async::FireAndForget(KeepAlive(vm, work(*vm)), logger);
        };
    };

    std::vector<mvvm::SheetOption> options;
    const auto status = content_.Readiness->Status();
    // Either busy status offers opening even when the rules do not always allow it.
    const bool busy = status == kBusy || status == kBusyExclusive;
    if (rules_.Open == OpenOption::Always || busy) {
        options.push_back({Text(rules_.OpenTextKey), start([row](ContentListViewModel& vm) {
                               return vm.ItemSelectedCommand()->ExecuteAsync(row);
                           })});
    }
    if (rules_.OffersItemEvent && row->LinkedRecord().has_value() &&
        content_.Readiness->Status() != kBusyExclusive) {
        // Raises the event directly instead of through start, since there is no task to run.
        options.push_back({Text("SheetOption2"), [weak, row]() {
                               if (auto vm = weak.lock())
                                   vm->ItemEvent.Raise(row);
                           }});
    }
    if (rules_.OffersMarking) {
        // The row gets either the option to unmark or the one to mark, by its model's present
        // state.
        if (IsMarked(*model))
            options.push_back({Text("SheetOption5"), start([row](ContentListViewModel& vm) {
                                   return vm.UnmarkItemAsync(row);
                               })});
        else
            options.push_back({Text("SheetOption4"), start([row](ContentListViewModel& vm) {
                                   return vm.MarkItemAsync(row);
                               })});
    }
    // The row may have got its item just above; without one, or in a state other than 2, there is
    // nothing to cancel.
    if (rules_.OffersDownloads && DownloadsEnabled() && row->Item() &&
        row->Item()->State == kDownloadRunning) {
        options.push_back({Text("SheetOption7"), start([row](ContentListViewModel& vm) {
                               return vm.CancelRecordingAsync(row);
                           })});
    }
    if (rules_.OffersMembership && status == kReady) {
        // A model without an address is looked up under an empty text. The chosen action gets a
        // copy of the same location, so it acts on what was checked here.
        auto location = OpenRequest::AddressOf(model.get()).value_or("");
        auto membership = content_.Membership;
        const bool member = co_await membership->ContainsAsync(location, token);
        if (member)
            options.push_back(
                {Text("OptionWhenPresent"), start([location](ContentListViewModel& vm) {
                     return vm.RunSecondActionAsync(location);
                 })});
        else
            options.push_back(
                {Text("OptionWhenAbsent"), start([location](ContentListViewModel& vm) {
                     return vm.RunFirstActionAsync(location);
                 })});
    }

    mvvm::OptionsSheet sheet;
    sheet.Options = std::move(options);
    // Cancel has no action of its own. It is set apart from the options, so a row for which none
    // qualified still gets a sheet that can be closed.
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
    DialogService()->ShowOptionsSheet(std::move(sheet));
}

const mvvm::PropertyRegistry& ContentListViewModel::Properties() const
{
    // Built once, on the first call, and shared by all lists of this class. That works because the
    // entries are member pointers and not values of one list.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseContentListViewModel::Properties())
            .Add("ItemOptionsCommand", &ContentListViewModel::ItemOptionsCommand)
            .Add("FilterCommand", &ContentListViewModel::FilterCommand);
    return registry;
}

} // namespace tavlo::viewmodels
