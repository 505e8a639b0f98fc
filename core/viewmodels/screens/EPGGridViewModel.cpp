/*
 * Shows the programme grid of one channel group and keeps it in step with the programme store.
 * Prepare comes first: it stores the parameter that names the group and subscribes to store
 * changes, and without a group neither loading nor updating does any work. InitializeAsync and
 * each store change run LoadAsync, which rebuilds channels_ and programmeRows_ as index-aligned
 * lists. UpdateGuideAsync fetches new guide data and only writes it to the store; the grid gets it
 * through the change subscription. Opening a channel and the programme actions work on the items
 * those lists hold.
 */
#include "core/viewmodels/screens/EPGGridViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/StatusRecordFields.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "platform/async/FireAndForget.h"
#include "platform/base/LocalDay.h"
#include "platform/base/Redaction.h"

#include <exception>

namespace tavlo::viewmodels {

// The service provider is kept as a bare pointer, so it must outlive this object: LoadAsync
// resolves a channel item from it for every row.
EPGGridViewModel::EPGGridViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IRecordingFolderProvider> folderProvider,
    std::shared_ptr<IFileSuffixProvider> suffixProvider,
    std::shared_ptr<IRecordingScheduler> recordingScheduler,
    std::shared_ptr<app::IDownloadSaver> downloadSaver,
    std::shared_ptr<app::IDownloadReader> downloadReader,
    std::shared_ptr<IGuideChannelSource> channelSource, std::shared_ptr<IGuideReader> guideReader,
    std::shared_ptr<IProgrammeStore> programmeStore, std::shared_ptr<IGuideFetcher> guideFetcher,
    std::shared_ptr<IRefreshStateReader> refreshStateReader,
    std::shared_ptr<IRefreshStateWriter> refreshStateWriter,
    std::shared_ptr<mvvm::IDialogService> progressIndicator,
    std::shared_ptr<IOpenService> openService,
    std::shared_ptr<IProgrammeActionPresenter> actionPresenter, di::ServiceProvider& services,
    std::shared_ptr<base::IClock> clock, std::shared_ptr<app::DownloadStatusUpdater> statusUpdater)
    : Base(std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
           std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
           std::move(downloadReader), std::move(statusUpdater)),
      channelSource_(std::move(channelSource)), guideReader_(std::move(guideReader)),
      programmeStore_(std::move(programmeStore)), guideFetcher_(std::move(guideFetcher)),
      refreshStateReader_(std::move(refreshStateReader)),
      refreshStateWriter_(std::move(refreshStateWriter)),
      progressIndicator_(std::move(progressIndicator)), openService_(std::move(openService)),
      actionPresenter_(std::move(actionPresenter)), services_(&services), clock_(std::move(clock))
{
    // weak_from_this() yields nothing until a shared_ptr owns the object, so the owner is looked
    // up when the command runs and not here in the constructor. It is handed to KeepAlive with the
    // task because the member coroutine uses this after its awaits and holds no reference of its
    // own.
    auto update = [this](async::CancellationToken token) {
        auto self = std::static_pointer_cast<EPGGridViewModel>(weak_from_this().lock());
        return KeepAlive(self, UpdateGuideAsync(std::move(token)));
    };
    updateGuideCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(update));
    auto open = [this](std::shared_ptr<ChannelItemViewModel> item, async::CancellationToken token) {
        auto self = std::static_pointer_cast<EPGGridViewModel>(weak_from_this().lock());
        return KeepAlive(self, OpenChannelAsync(std::move(item), std::move(token)));
    };
    openChannelCommand_ =
        std::make_shared<mvvm::AsyncCommand<std::shared_ptr<ChannelItemViewModel>>>(
            std::move(open));
}

EPGGridViewModel::~EPGGridViewModel() = default;

void EPGGridViewModel::Prepare(std::optional<ScreenParameter> parameter)
{
    parameter_ = std::move(parameter);
    // Drops the former subscription first, so that preparing the same instance again leaves one
    // handler and one reload per change.
    DetachChangeHandler();
    std::weak_ptr<EPGGridViewModel> weakSelf =
        std::static_pointer_cast<EPGGridViewModel>(weak_from_this().lock());
    auto logger = Logger();
    // The store raises Changed on the thread that wrote; the reload runs on the main thread.
    auto handler = [weakSelf, logger](const void*) {
        // The handler holds the screen weakly, so the store does not keep it alive; once the
        // screen is gone a change is ignored.
        auto self = weakSelf.lock();
        if (!self)
            return;
        async::FireAndForget(KeepAlive(self, self->LoadAsync()), logger);
    };
    changedSubscription_ = programmeStore_->Changed().Subscribe(std::move(handler));
}

void EPGGridViewModel::DetachChangeHandler()
{
    changedSubscription_.Reset();
}

// Only a finishing view ends the subscription. With any other value the grid goes on following the
// store, so it is up to date when a view is attached again.
void EPGGridViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    Base::ViewDestroy(viewFinishing);
    if (viewFinishing == mvvm::ViewFinishing::Yes)
        DetachChangeHandler();
}

async::Task<void> EPGGridViewModel::InitializeAsync()
{
    // The base class finishes its own initialisation before the first load starts.
    co_await Base::InitializeAsync();
    co_await LoadAsync();
}

// Empty when Prepare was given no parameter; LoadAsync and UpdateGuideAsync then return early.
std::optional<base::Guid> EPGGridViewModel::GroupId() const
{
    if (!parameter_)
        return std::nullopt;
    return parameter_->Id;
}

// The group's id is part of the key, so each group has its own refresh record and one group's
// update does not use up another's daily run.
std::string EPGGridViewModel::StateKey(const base::Guid& groupId)
{
    return std::string(kStateKeyPrefix) + groupId.ToString();
}

// Builds the new content in local lists and touches the visible collections only after the last
// await, so the old grid stays in place meanwhile. If two loads overlap, LoadingStarted is raised
// twice but Loaded once, by the newer, so listeners must not count on pairs. When the source gives
// no channel list, both collections end up empty and Loaded is still raised.
async::Task<void> EPGGridViewModel::LoadAsync()
{
    const auto groupId = GroupId();
    if (!groupId)
        co_return;
    const auto ticket = loads_.Begin();
    LoadingStarted.Raise(this);
    std::vector<std::shared_ptr<ChannelItemViewModel>> channelList;
    std::vector<std::shared_ptr<ProgrammeRowViewModel>> rowList;
    auto source = channelSource_;
    auto reader = guideReader_;
    auto channels = co_await source->GetChannelsAsync(*groupId, async::CancellationToken());
    if (channels) {
        // All the channels' programmes in one request: one per channel cost a round trip each.
        std::vector<std::optional<std::string>> keys;
        keys.reserve(channels->size());
        // A channel without a guide key still adds its empty entry. Leaving it out would shift the
        // answers, and guides[index] would belong to a different channel than (*channels)[index].
        for (const auto& channel : *channels)
            keys.push_back(GuideKey(channel));
        auto guides =
            co_await reader->GetProgrammesForKeysAsync(std::move(keys), async::CancellationToken());
        // The bounds test in the loop allows for an answer shorter than the request: with 3
        // channels and 2 guide lists, index 2 is skipped instead of read past the end.
        for (std::size_t index = 0; index < channels->size(); ++index) {
            // A channel without programmes gets neither a row nor a channel item, so that the
            // two collections stay index-aligned.
            if (index >= guides.size() || !guides[index] || guides[index]->empty())
                continue;
            auto& channel = (*channels)[index];
            auto& programmes = guides[index];
            // The channel is moved into the shared model, so the code below reads the model and no
            // longer the list entry. The channel item and all programme items of the row share
            // this one model.
            auto model = std::make_shared<models::ChannelModel>(std::move(channel));
            auto row = std::make_shared<ProgrammeRowViewModel>();
            row->SetKey(GuideKey(*model));
            ProgrammeRowViewModel::ItemList items;
            items.reserve(programmes->size());
            for (auto& programme : *programmes) {
                auto shared = std::make_shared<const models::ProgrammeModel>(std::move(programme));
                items.push_back(std::make_shared<ProgrammeItemViewModel>(model, shared, *clock_));
            }
            row->SetProgrammes(std::move(items));
            rowList.push_back(std::move(row));
            auto item = services_->Resolve<ChannelItemViewModel>();
            item->SetModel(model);
            channelList.push_back(std::move(item));
        }
    }
    // A load overtaken by a newer one publishes nothing: the newer one shows fresher data.
    if (!loads_.IsLatest(ticket))
        co_return;
    // No await stands between these calls, so another load on the main thread cannot slip in and
    // leave channels of one load beside rows of the other.
    channels_.Clear();
    channels_.AddRange(std::move(channelList));
    programmeRows_.Clear();
    programmeRows_.AddRange(std::move(rowList));
    Loaded.Raise(this);
}

// Fetches today's guide for the group's channels in batches and stores it, with the refresh record
// saved before and after. Each early return raises GuideUpdateFinished as well, so a listener
// waiting for the end is released even when nothing was fetched.
async::Task<void> EPGGridViewModel::UpdateGuideAsync(async::CancellationToken token)
{
    const auto groupId = GroupId();
    if (!groupId || guideUpdateStarted_) {
        GuideUpdateFinished.Raise(this);
        co_return;
    }
    const auto key = StateKey(*groupId);
    auto reader = refreshStateReader_;
    auto stored = co_await reader->GetStateAsync(key, kStateKind, token);
    models::ServiceRecordA record;
    if (stored) {
        record = std::move(*stored);
    } else {
        // The first update of a group finds no record, so one is set up with the key and kind
        // under which the next call looks it up.
        models::StatusKey(record) = key;
        models::StatusKind(record) = kStateKind;
        models::Status(record) = 1;
    }
    // At most one update a day: the record's last write is its last run.
    if (record.UpdatedAt && record.UpdatedAt->ToLocalTime().Date() == clock_->Today()) {
        // Calendar days in local time are compared, not a span of 24 hours: after a run at 23:50
        // another may start at 00:10, while one at 00:10 blocks the rest of that day.
        GuideUpdateFinished.Raise(this);
        co_return;
    }
    auto source = channelSource_;
    auto channels = co_await source->GetChannelsAsync(*groupId, token);
    std::vector<std::string> keys;
    if (channels) {
        for (const auto& channel : *channels)
            if (const auto& guideKey = GuideKey(channel))
                keys.push_back(*guideKey);
        // Ends before the progress indicator appears, since channels without guide keys give
        // nothing to ask for.
        if (keys.empty()) {
            GuideUpdateFinished.Raise(this);
            co_return;
        }
    }

    guideUpdateStarted_ = true;
    progressIndicator_->ShowLoading(std::nullopt, mvvm::LoadingMask::None);
    auto writer = refreshStateWriter_;
    auto fetcher = guideFetcher_;
    auto store = programmeStore_;
    std::exception_ptr failure;
    try {
        // Status is 1 while the batches are fetched and goes back to 0 in the closing save,
        // whether or not the fetch failed.
        models::Status(record) = 1;
        // What the writer returns replaces the local record, so the closing save starts from the
        // record as last saved. The assignment comes after the await, so a save that throws leaves
        // the local record whole.
        auto running = co_await writer->SaveAsync(record, token, true);
        record = std::move(running);
        std::vector<models::ProgrammeModel> programmes;
        // Taken once before the loop, so all batches ask for the same day even if midnight passes
        // while they run.
        const auto today = base::LocalDay::Containing(clock_->UtcNow());
        // The last batch may be shorter. If kGuideBatchSize were 50, 120 keys would give the
        // ranges 0 to 50, 50 to 100 and 100 to 120.
        for (std::size_t start = 0; start < keys.size(); start += kGuideBatchSize) {
            const auto end = std::min(keys.size(), start + kGuideBatchSize);
            std::vector<std::string> batch(keys.begin() + static_cast<std::ptrdiff_t>(start),
                                           keys.begin() + static_cast<std::ptrdiff_t>(end));
            auto response = co_await fetcher->FetchGuideAsync(std::move(batch), today.StartUtc,
                                                              today.EndUtc, token);
            if (!response || !response->Programmes) {
                guideUpdateStarted_ = false;
                continue;
            }
            for (auto& programme : *response->Programmes)
                programmes.push_back(std::move(programme));
        }
        // One store call after the last batch: if a later batch throws, the programmes of the
        // earlier ones are not stored either.
        co_await store->StoreProgrammesAsync(std::move(programmes), token);
    } catch (const std::exception& error) {
        // A failed fetch or store ends here in the log and is not passed to the caller, unlike a
        // failure of the closing save, which is rethrown at the end.
        Logger()->Error("The programme guide update failed: {}", base::RedactText(error.what()));
        guideUpdateStarted_ = false;
    } catch (...) {
        Logger()->Error("The programme guide update failed: {}", "unknown error");
        guideUpdateStarted_ = false;
    }

    // The closing steps always run: a failing final save must not leave the progress indicator
    // on screen, so the indicator is hidden and the end announced before the failure goes on.
    try {
        models::Status(record) = 0;
        auto finished = co_await writer->SaveAsync(record, token, true);
        record = std::move(finished);
    } catch (...) {
        failure = std::current_exception();
    }
    progressIndicator_->HideLoading();
    GuideUpdateFinished.Raise(this);
    if (failure)
        std::rethrow_exception(failure);
}

async::Task<void> EPGGridViewModel::OpenChannelAsync(std::shared_ptr<ChannelItemViewModel> item,
                                                     async::CancellationToken token)
{
    // A null item is allowed and becomes a null channel, which OpenModelAsync accepts.
    std::shared_ptr<models::ChannelModel> channel;
    if (item)
        channel = item->Model();
    co_await OpenModelAsync(std::move(channel), std::move(token));
}

async::Task<void> EPGGridViewModel::OpenChannelAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                                     async::CancellationToken token)
{
    std::shared_ptr<models::ChannelModel> channel;
    if (item)
        channel = item->Channel();
    co_await OpenModelAsync(std::move(channel), std::move(token));
}

// Both OpenChannelAsync overloads end here. A null channel still leads to an open request, one
// without a model and with an empty guide key for the two lookups. OpenAsync comes last because it
// takes over the finished request.
async::Task<void> EPGGridViewModel::OpenModelAsync(std::shared_ptr<models::ChannelModel> channel,
                                                   async::CancellationToken token)
{
    auto openService = openService_;
    auto reader = guideReader_;
    OpenRequest request;
    request.Parameter = parameter_;
    request.Address = OpenRequest::AddressOf(channel.get());
    std::optional<std::string> guideKey;
    if (channel) {
        // A copy, so the request does not share the model that the grid's items hold.
        request.Model = *channel;
        guideKey = GuideKey(*channel);
    }
    auto current = co_await reader->GetCurrentProgrammeAsync(guideKey, token);
    request.CurrentProgramme = std::move(current);
    auto next = co_await reader->GetNextProgrammeAsync(guideKey, token);
    request.NextProgramme = std::move(next);
    co_await openService->OpenAsync(std::move(request), std::move(token));
}

async::Task<void> EPGGridViewModel::RunProgrammeAction(std::weak_ptr<EPGGridViewModel> weakSelf,
                                                       ProgrammeAction action,
                                                       std::shared_ptr<ProgrammeItemViewModel> item,
                                                       async::CancellationToken token)
{
    // The actions may outlive the screen; a closed screen does nothing.
    auto self = weakSelf.lock();
    // The locked pointer stays in the coroutine's frame until the action has finished, so a screen
    // closed halfway through is not destroyed under it.
    if (!self)
        co_return;
    co_await ((*self).*action)(std::move(item), std::move(token));
}

async::Task<void>
EPGGridViewModel::ShowProgrammeActions(std::shared_ptr<ProgrammeItemViewModel> item)
{
    std::weak_ptr<EPGGridViewModel> weakSelf =
        std::static_pointer_cast<EPGGridViewModel>(weak_from_this().lock());
    // Builds a command for one of the three action methods. The commands hold the screen weakly,
    // so a presenter that keeps them does not keep the screen.
    auto command = [weakSelf](ProgrammeAction action) {
        auto run = [weakSelf, action](std::shared_ptr<ProgrammeItemViewModel> target,
                                      async::CancellationToken token) {
            return RunProgrammeAction(weakSelf, action, std::move(target), std::move(token));
        };
        return std::make_shared<ProgrammeActions::ItemCommand>(std::move(run));
    };
    ProgrammeActions actions;
    actions.Item = std::move(item);
    actions.RecordCommand = command(&EPGGridViewModel::RecordProgrammeAsync);
    actions.CancelRecordingCommand = command(&EPGGridViewModel::CancelProgrammeRecordingAsync);
    actions.ReminderCommand = command(&EPGGridViewModel::RequestReminderAsync);
    auto presenter = actionPresenter_;
    co_await presenter->ShowProgrammeActions(std::move(actions));
}

async::Task<void>
EPGGridViewModel::RecordProgrammeAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                       async::CancellationToken token)
{
    // The copies below dereference both models, so an incomplete item is refused first, with an
    // exception that reaches whoever awaits the task.
    if (!item || !item->Channel() || !item->Programme())
        throw std::invalid_argument("recording needs a programme item with channel and programme");
    // Copied before the call because item itself is moved into it, and the scheduling then works
    // on values of its own.
    models::ChannelModel channel = *item->Channel();
    models::ProgrammeModel programme = *item->Programme();
    co_await this->ScheduleRecordingAsync(std::move(item), std::move(channel), std::move(programme),
                                          std::move(token));
}

async::Task<void>
EPGGridViewModel::CancelProgrammeRecordingAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                                async::CancellationToken)
{
    // The token is not used, so a cancellation that has begun cannot be stopped through it.
    co_await this->CancelRecordingAsync(std::move(item));
}

async::Task<void>
EPGGridViewModel::RequestReminderAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                       async::CancellationToken)
{
    // Without a subscriber the request has no effect. Nothing is awaited; the co_return makes this
    // a coroutine, so that it has the same signature as the other two actions and fits
    // ProgrammeAction.
    if (ReminderRequested.SubscriberCount() > 0)
        ReminderRequested.Raise(this, item);
    co_return;
}

} // namespace tavlo::viewmodels
