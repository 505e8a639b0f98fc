/*
 * Lists the stored downloads that have a schedule, each joined with the entry found by its stream
 * address, and plays, shares or deletes them. LoadDownloadsAsync builds all rows aside and
 * publishes them in one step, if no later load has begun. Playing and sharing both depend on
 * IsPlayable, while deleting asks the user before the base class removes the download. Rows follow
 * changes until they are released, either when their load is overtaken or when the view finishes.
 */
#include "core/viewmodels/content/DownloadsViewModelE.h"

#include "core/data/LocalStore3.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/content/ContentRows.h"

namespace tavlo::viewmodels {

namespace {

constexpr std::int32_t kFinished = 3;

bool HasText(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

} // namespace

DownloadsViewModelE::DownloadsViewModelE(std::shared_ptr<IRecordService> downloadStore,
                                         std::shared_ptr<ITransferManager> transferManager,
                                         std::shared_ptr<IRecordingScheduler> recordingScheduler,
                                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                         std::shared_ptr<mvvm::NavigationService> navigationService,
                                         Services services)
    : BaseKindViewModelE(std::move(downloadStore), std::move(transferManager),
                         std::move(recordingScheduler), std::move(loggerFactory),
                         std::move(navigationService), nullptr, nullptr),
      services_(std::move(services)),
      delete_(std::make_shared<mvvm::AsyncCommand<Row>>(
          [this](Row row) { return DeleteItemAsync(std::move(row)); })),
      play_(std::make_shared<mvvm::AsyncCommand<Row>>(
          [this](Row row) { return PlayDownloadAsync(std::move(row)); })),
      options_(
          std::make_shared<mvvm::Command<Row>>([this](const Row& row) { ShowItemOptions(row); }))
{}

// Both conditions are needed: a download in state 3 with an empty path is not playable, nor is one
// in state 2 that already has a path.
bool DownloadsViewModelE::IsPlayable(const models::DownloadModel* download)
{
    return download && download->State == kFinished && HasText(models::FilePath(*download));
}

async::Task<void> DownloadsViewModelE::LoadDownloadsAsync()
{
    auto self = shared_from_this();
    // The ticket tells overlapping loads apart: if a second load begins while the first still
    // waits for the store, the first finds its ticket outdated and drops its rows.
    const auto ticket = loads_.Begin();
    auto downloads = services_.Downloads;
    auto entries = services_.Entries;
    auto stored = co_await downloads->GetDownloadsAsync(async::CancellationToken());
    std::vector<Row> rows;
    for (auto& download : stored) {
        const auto& address = models::SourceAddress(download);
        const auto& key = models::DownloadKey(download);
        // Recordings only: a plain download is listed with the films.
        if (!download.HasSchedule() || !HasText(address) || !HasText(key))
            continue;
        // The download key doubles as the programme's id, so a key that does not parse as a Guid
        // gives no row.
        const auto programme = base::Guid::TryParse(*key);
        if (!programme)
            continue;
        // A recording whose channel is no longer stored is still listed, with a null model; the
        // code that plays it has to allow for that.
        auto channel = co_await entries->FindByTextAsync(*address, std::nullopt);
        auto model =
            channel ? std::make_shared<models::ChannelModel>(std::move(*channel)) : nullptr;
        rows.push_back(ItemObserver::Create(std::move(model), *programme,
                                            std::make_shared<models::DownloadModel>(download),
                                            services_.Pictures, services_.Transfers));
    }
    // A load overtaken by a later one publishes nothing; its rows stop following at once.
    if (!loads_.IsLatest(ticket)) {
        for (const auto& row : rows)
            row->Release();
        co_return;
    }
    Items().Clear();
    Items().AddRange(std::move(rows));
    co_await RaisePropertyChangedAsync("HasItems");
}

async::Task<void> DownloadsViewModelE::PlayDownloadAsync(Row row)
{
    if (!row || !IsPlayable(row->Item().get()))
        co_return;
    // Without a model the request carries the file path alone. The path can be dereferenced below
    // because IsPlayable has just checked it and nothing is awaited in between.
    OpenRequest request;
    if (row->Model()) {
        request.Parameter = ScreenParameter(std::nullopt, models::PlaylistId(*row->Model()));
        request.Model = *row->Model();
    }
    request.Address = *models::FilePath(*row->Item());
    auto open = services_.Open;
    co_await open->OpenAsync(std::move(request), async::CancellationToken());
}

void DownloadsViewModelE::ShowItemOptions(Row row)
{
    if (!row)
        return;
    // This lambda holds a plain this and is copied into the share option, so there it may be
    // called only after the weak pointer has been locked.
    auto text = [this](const char* key) {
        return services_.Texts->GetText(std::nullopt, std::nullopt, key);
    };
    std::weak_ptr<DownloadsViewModelE> weak =
        std::static_pointer_cast<DownloadsViewModelE>(shared_from_this());
    mvvm::OptionsSheet sheet;
    sheet.Options.push_back({text("ShareOption"), [weak, row, text] {
                                 auto vm = weak.lock();
                                 if (!vm)
                                     return;
                                 // Tested when the option is chosen, not when the sheet is built,
                                 // so a recording that finishes while the sheet is open can still
                                 // be shared.
                                 if (IsPlayable(row->Item().get()))
                                     vm->FileActionRequested.Raise(std::vector<Row>{row});
                                 else
                                     vm->services_.Dialogs->Alert(text("DownloadNotReadyMessage"),
                                                                  text("DownloadNotReadyTitle"));
                             }});
    sheet.Options.push_back({text("SheetOption1"), [weak, row] {
                                 if (auto vm = weak.lock())
                                     vm->SecondItemCommand()->Execute(std::any(row));
                             }});
    sheet.Cancel = mvvm::SheetOption{text("OptionsCancel"), [] {}};
    services_.Dialogs->ShowOptionsSheet(std::move(sheet));
}

async::Task<void> DownloadsViewModelE::DeleteItemAsync(Row row)
{
    if (!row || !row->Item())
        co_return;
    // The confirmation can stay open for long; this reference keeps the list alive so that the
    // removal can still run on it afterwards.
    auto self = shared_from_this();
    auto texts = services_.Texts;
    auto dialogs = services_.Dialogs;
    const bool confirmed = co_await dialogs->ConfirmAsync(
        texts->GetText(std::nullopt, std::nullopt, "RemoveConfirmationMessage"),
        texts->GetText(std::nullopt, std::nullopt, "RemoveConfirmationTitle"));
    if (confirmed)
        co_await RemoveDownloadAsync(std::move(row));
}

void DownloadsViewModelE::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    BaseKindViewModelE::ViewDestroy(viewFinishing);
    // A view that is destroyed without finishing leaves the rows following their downloads, so the
    // list is still current for the next view.
    if (viewFinishing != mvvm::ViewFinishing::Yes)
        return;
    for (const auto& row : Items())
        row->Release();
}

} // namespace tavlo::viewmodels
