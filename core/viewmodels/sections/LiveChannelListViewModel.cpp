/*
 * Loads and refreshes the live channels of one section and offers actions on each row. The section
 * parameter decides which query runs, and each model found is put into a row taken from the
 * service provider. A refresh wraps the base's load in two state changes that the screen can
 * follow. The options sheet is put together from the row's state at that moment, and its actions
 * reach the list through a weak pointer, since the sheet may outlast it.
 */
#include "core/viewmodels/sections/LiveChannelListViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/ContentRows.h"

#include <utility>

namespace tavlo::viewmodels {

// `rows` is kept as a plain pointer, so the provider must outlive this list. The two commands
// capture `this` and may run only while the list is alive.
LiveChannelListViewModel::LiveChannelListViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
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
    std::shared_ptr<IActionService> actionService, ChannelServices channelServices,
    di::ServiceProvider& rows)
    : BaseContentListViewModel(
          std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
          std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
          std::move(downloadReader), std::move(changeSource), std::move(openService),
          std::move(recordStore), std::move(dialogService), std::move(textService),
          std::move(gateService), std::move(actionService)),
      channels_(std::move(channelServices)), rows_(&rows)
{
    refreshCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this] { return RefreshAsync(); });
    itemOptionsCommand_ = std::make_shared<ItemCommand>(
        [this](Row row, async::CancellationToken) { return ShowItemOptionsAsync(std::move(row)); });
}

void LiveChannelListViewModel::SetLoadingState(std::int32_t state)
{
    // Setting the same state again raises nothing. The new value is stored before the
    // notification, so a listener that reads LoadingState sees it.
    if (loadingState_ == state)
        return;
    loadingState_ = state;
    RaisePropertyChanged("LoadingState");
}

async::Task<void> LiveChannelListViewModel::RefreshAsync()
{
    // The first refresh goes 0, 1, 2 and later ones 2, 1, 2, so each refresh that runs on its own
    // gives the screen two changes to react to.
    SetLoadingState(kReloading);
    try {
        co_await PublishLoadAsync(List::AtStart::EmptyList);
    } catch (...) {
        // The control stops turning whatever the outcome; the failure goes on to the caller.
        SetLoadingState(kReloaded);
        throw;
    }
    SetLoadingState(kReloaded);
}

async::Task<std::vector<LiveChannelListViewModel::Row>> LiveChannelListViewModel::LoadItemsAsync()
{
    const auto section = Parameter().value_or(ScreenParameter{});
    auto query = channels_.Query;
    std::vector<models::ChannelModel> models;
    // Tested before the Id, so a section with Marker 0 and an Id is loaded by playlist or by kind,
    // not by that Id. A section with another Marker falls through to the Id test, and with no Id
    // either the list is empty.
    if (section.Marker && *section.Marker == 0) {
        // A section of marked channels: those of its playlist, or of every playlist.
        if (section.ParentId)
            models = co_await query->GetByParentAsync(*section.ParentId, models::ContentKind::Live);
        else
            models = co_await query->GetByKindAsync(models::ContentKind::Live);
    } else if (section.Id) {
        models = co_await query->GetByOwnerAsync(*section.Id, models::ContentKind::Live);
    }
    std::vector<Row> rows;
    rows.reserve(models.size());
    for (auto& model : models) {
        // Each channel needs a row of its own. When the provider has none to give, that channel is
        // skipped and the others still load.
        auto row = rows_->TryResolve<ChannelItemViewModel>();
        if (!row)
            continue;
        row->SetModel(std::make_shared<models::ChannelModel>(std::move(model)));
        rows.push_back(std::move(row));
    }
    co_return rows;
}

async::Task<void> LiveChannelListViewModel::MarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(channels_.Channels, std::move(row), true);
}

async::Task<void> LiveChannelListViewModel::UnmarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(channels_.Channels, std::move(row), false);
}

async::Task<void> LiveChannelListViewModel::ShowItemOptionsAsync(Row row)
{
    // A row that lost its model has nothing to act on: no sheet rather than a null access.
    if (!row || !row->Model())
        co_return;
    // Needs the list to be owned by a shared_ptr. The sheet's actions hold only this weak pointer,
    // so an open sheet does not keep a closed list alive.
    std::weak_ptr<LiveChannelListViewModel> weak =
        std::static_pointer_cast<LiveChannelListViewModel>(shared_from_this());
    // Wraps a piece of work for the sheet, so that each option below states only what to do with
    // the list it is given.
    auto start = [weak, logger = Logger()](auto work) {
        return ContentRows::StartAction(weak, logger, std::move(work));
    };
    mvvm::OptionsSheet sheet;
    // The row is captured by value, so it stays alive as long as the sheet does, even if a reload
    // drops it from the list.
    sheet.Options.push_back({Text("SheetOption1"), start([row](LiveChannelListViewModel& vm) {
                                 return vm.ItemSelectedCommand()->ExecuteAsync(row);
                             })});
    // Read once, while the sheet is built: a marked row offers only unmarking and an unmarked one
    // only marking. A mark changed elsewhere while the sheet is open does not change the option.
    if (models::IsMarked(*row->Model()))
        sheet.Options.push_back({Text("SheetOption5"), start([row](LiveChannelListViewModel& vm) {
                                     return vm.UnmarkItemAsync(row);
                                 })});
    else
        sheet.Options.push_back({Text("SheetOption4"), start([row](LiveChannelListViewModel& vm) {
                                     return vm.MarkItemAsync(row);
                                 })});
    // The programme is fixed here, so the calendar gets the one that was on when the sheet was
    // built, even if the next has started since. With no current programme the option is left out.
    if (auto programme = row->CurrentProgramme()) {
        sheet.Options.push_back(
            {Text("SheetOption8"), [weak, row, programme] {
                 if (auto vm = weak.lock())
                     vm->AddToCalendarRequested.Raise(CalendarRequest{row->Model(), programme});
             }});
    }
    // Cancel carries no action, as nothing has to be undone.
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
    // The choice is not awaited: this task completes once the sheet has been handed over, and the
    // chosen action runs later on its own.
    DialogService()->ShowOptionsSheet(std::move(sheet));
}

const mvvm::PropertyRegistry& LiveChannelListViewModel::Properties() const
{
    // Extends the base's registry, so the properties of the base list stay bindable beside these
    // three. The names are what bindings look up, and "LoadingState" must match the string
    // SetLoadingState raises.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseContentListViewModel::Properties())
            .Add("LoadingState", &LiveChannelListViewModel::LoadingState)
            .Add("RefreshCommand", &LiveChannelListViewModel::RefreshCommand)
            .Add("ItemOptionsCommand", &LiveChannelListViewModel::ItemOptionsCommand);
    return registry;
}

} // namespace tavlo::viewmodels
