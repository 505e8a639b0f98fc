/*
 * Lists stored film and episode downloads and lets the user open, mark, delete or share them. A
 * load reads the stored downloads, builds a row for each one that qualifies and swaps the list in
 * one go, provided no later load has begun. The edit flag decides what selecting a row does, and
 * the marks live on the rows themselves, so the toolbar actions gather them afresh from the list.
 * The coroutines hold the view model and the services they await, so both outlast a suspension.
 */
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"

#include "core/data/LocalStore3.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/content/ContentRows.h"

namespace tavlo::viewmodels {

// The commands capture this without owning it, so they must not be executed once the view model is
// gone. The row provider is kept as a plain pointer and has to outlive this object.
KindOneDownloadsViewModelE::KindOneDownloadsViewModelE(
    std::shared_ptr<IRecordService> downloadStore,
    std::shared_ptr<ITransferManager> transferManager,
    std::shared_ptr<IRecordingScheduler> recordingScheduler,
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService, Services services,
    di::ServiceProvider& rows)
    : BaseKindViewModelE(std::move(downloadStore), std::move(transferManager),
                         std::move(recordingScheduler), std::move(loggerFactory),
                         std::move(navigationService), nullptr, nullptr),
      services_(std::move(services)), rows_(&rows),
      select_(std::make_shared<mvvm::AsyncCommand<Row>>(
          [this](Row row) { return OnRowSelected(std::move(row)); })),
      toggleEdit_(std::make_shared<mvvm::Command<>>([this] { ToggleEditMode(); })),
      deleteSelected_(
          std::make_shared<mvvm::AsyncCommand<>>([this] { return DeleteSelectedAsync(); })),
      share_(std::make_shared<mvvm::Command<>>([this] { RequestSelectionAction(); })),
      exitEdit_(std::make_shared<mvvm::Command<>>([this] { ExitEditMode(); }))
{}

// The event is raised before the marks are cleared, so a handler can still read SelectedRows. It
// is raised on every call, even when the mode stays the same.
void KindOneDownloadsViewModelE::SetEditMode(bool editing)
{
    SetStateFlag(editing);
    if (IsEditing())
        EditingStarted.Raise();
    else
        EditingEnded.Raise();
    for (const auto& row : Items())
        if (row->IsActive())
            row->SetIsActive(false);
}

async::Task<void> KindOneDownloadsViewModelE::OnRowSelected(Row row)
{
    if (!row)
        co_return;
    if (IsEditing()) {
        row->SetIsActive(!row->IsActive());
        co_return;
    }
    auto self = shared_from_this();
    // The request starts with the address for the row's stream; the stored file replaces it only
    // when the item has state 3 and a file path.
    OpenRequest request = ContentRows::OpenRequestFor(*row, ScreenParameter());
    // A finished download opens its file rather than the stream.
    if (row->Item() && row->Item()->State == 3 && models::FilePath(*row->Item()))
        request.Address = *models::FilePath(*row->Item());
    request.Parameter = row;
    auto open = services_.Open;
    co_await open->OpenAsync(std::move(request), async::CancellationToken());
}

std::vector<KindOneDownloadsViewModelE::Row> KindOneDownloadsViewModelE::SelectedRows() const
{
    std::vector<Row> selected;
    for (const auto& row : Items())
        if (row->IsActive())
            selected.push_back(row);
    return selected;
}

// Raised with an empty list too when no row is marked, so handlers must accept that.
void KindOneDownloadsViewModelE::RequestSelectionAction()
{
    SelectionActionRequested.Raise(SelectedRows());
}

async::Task<void> KindOneDownloadsViewModelE::DeleteSelectedAsync()
{
    auto self = shared_from_this();
    // The selection is fixed before the question is asked, so marks changed while the dialog is
    // open do not alter what gets deleted.
    const auto selected = SelectedRows();
    auto texts = services_.Texts;
    auto dialogs = services_.Dialogs;
    const bool confirmed = co_await dialogs->ConfirmAsync(
        texts->GetText(std::nullopt, std::nullopt, "ClearDownloadsConfirmationMessage"),
        texts->GetText(std::nullopt, std::nullopt, "RemoveConfirmationTitle"));
    if (!confirmed)
        co_return;
    // Walking the copy rather than Items() keeps the loop valid if the list changes while a
    // removal is awaited. Rows without an item are skipped.
    for (const auto& row : selected)
        if (row->Item())
            co_await RemoveDownloadAsync(row);
    SetEditMode(false);
}

async::Task<void> KindOneDownloadsViewModelE::LoadDownloadsAsync()
{
    auto self = shared_from_this();
    // The ticket is taken before the first await. If load A is still waiting when load B begins,
    // A's ticket is no longer the latest and A discards its rows below.
    const auto ticket = loads_.Begin();
    auto downloads = services_.Downloads;
    auto entries = services_.Entries;
    const auto scope = Parameter() ? Parameter()->Id : std::nullopt;
    auto stored = co_await downloads->GetDownloadsAsync(async::CancellationToken());
    std::vector<Row> rows;
    for (auto& download : stored) {
        const auto& address = models::SourceAddress(download);
        // Films and episodes only: a recording is listed with the programmes.
        if (download.HasSchedule() || !address || address->empty())
            continue;
        auto row = rows_->TryResolve<ProgressItemViewModel>();
        if (!row)
            continue;
        // The address may refer into download, so this lookup has to finish before download is
        // moved into the row. A download with no matching entry is still listed, just without a
        // model.
        auto model = co_await entries->FindByTextAsync(*address, scope);
        if (model)
            row->SetModel(std::make_shared<models::ChannelModel>(std::move(*model)));
        row->SetItem(std::make_shared<models::DownloadModel>(std::move(download)));
        rows.push_back(std::move(row));
    }
    // A load overtaken by a later one publishes nothing; its rows stop following at once.
    if (!loads_.IsLatest(ticket)) {
        for (const auto& row : rows)
            row->Detach();
        co_return;
    }
    // There is no await between the ticket check and this swap, so on the main thread no other
    // load can slip in between.
    Items().Clear();
    Items().AddRange(std::move(rows));
    co_await RaisePropertyChangedAsync("HasItems");
}

} // namespace tavlo::viewmodels
