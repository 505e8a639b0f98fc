/*
 * Turns the stored playlists into a list of tiles and routes what the user does with a tile into
 * commands, sheets and forms. LoadAsync builds the tiles: once at initialization, and again for
 * changes the store reports between ViewAppearing and ViewDisappeared. The constructor pairs the
 * tile commands with conditions, and the actions sheet asks several of those same conditions to
 * decide what to offer. Sheet choices launch their work through Start or a command, since their
 * callbacks do not wait for it. After its wait LoadAsync checks alive_ and loadTicket_ before it
 * touches the tiles.
 */
#include "core/viewmodels/content/PlaylistsViewModel.h"

#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/search/SearchViewModel.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Logger.h"
#include "platform/base/Redaction.h"

namespace tavlo::viewmodels {

namespace {

// The kind is tested as well as the key, because LoadAsync gives the add tile's record a key too
// (a default Guid). A null tile counts as not stored.
bool IsStored(const PlaylistsViewModel::Tile& tile)
{
    return tile && !tile->IsAddTile() && tile->Playlist().Id.has_value();
}

// Admits states 0 and 1, so a playlist whose load failed can still be edited or reloaded, while
// one in state 5 or 6 has to finish first.
bool IsIdle(const PlaylistsViewModel::Tile& tile)
{
    return IsStored(tile) && tile->IsIdle();
}

// Stricter than IsIdle: a failed playlist (state 1) is idle yet takes no code, only state 0 does.
bool CanTakeCode(const PlaylistsViewModel::Tile& tile)
{
    return IsStored(tile) && tile->State() == 0;
}

// The shortest code a provider hands out, in characters.
constexpr std::size_t kShortestCode = 5;

} // namespace

PlaylistsViewModel::PlaylistsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                       std::shared_ptr<mvvm::NavigationService> navigationService,
                                       std::shared_ptr<IPlaylistTileServices> playlists,
                                       std::shared_ptr<mvvm::IDialogService> dialogService,
                                       std::shared_ptr<app::TextService> textService,
                                       std::shared_ptr<app::ContentRefresher> refresher,
                                       std::shared_ptr<ICodeService> codes,
                                       std::shared_ptr<PlaylistFileImport> files)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlists_(std::move(playlists)), dialogs_(std::move(dialogService)),
      texts_(std::move(textService)), refresher_(std::move(refresher)), codes_(std::move(codes)),
      files_(std::move(files)), tiles_(std::make_shared<mvvm::ObservableCollection<Tile>>())
{
    selectCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken token) -> async::Task<void> {
            // No tile at all is treated like the add tile, here and in the condition below, so the
            // command also works without a parameter.
            if (!tile || tile->IsAddTile()) {
                ShowAddSheet();
                co_return;
            }
            co_await playlists_->OpenAsync(tile->Playlist(), token);
        },
        [](const Tile& tile) { return !tile || tile->IsAddTile() || tile->State() == 0; });
    // The body reads the edit, reload, send-code and delete commands although they are created
    // further down; that works because it captures this and looks them up when it runs, after the
    // constructor has filled them.
    actionsCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken) -> async::Task<void> {
            if (!IsStored(tile))
                co_return;
            mvvm::OptionsSheet sheet;
            sheet.Title = tile->Name();
            // Offers an action only if its command would accept this tile now. The option holds
            // its own copies of the command and the tile, because it is chosen after this body has
            // returned. For a tile in state 5, edit and reload drop out and delete stays.
            auto add = [&](const char* key, const char* fallback,
                           const std::shared_ptr<TileCommand>& command) {
                if (command->CanExecuteTyped(tile))
                    sheet.Options.push_back({Text(key, fallback), [command, tile] {
                                                 command->Execute(std::any(tile));
                                             }});
            };
            add("PlaylistActionEdit", "Edit", editCommand_);
            add("PlaylistActionReload", "Reload", updateCommand_);
            if (sendCodeCommand_->CanExecuteTyped(tile))
                sheet.Options.push_back(
                    {Text("SendCodeAction"),
                     [command = sendCodeCommand_, tile] { command->Execute(std::any(tile)); }});
            // The playlist loaded last can show what that load brought.
            if (refresher_ && refresher_->LatestLoadedPlaylist() == tile->Playlist().Id)
                sheet.Options.push_back({Text("NewEntriesTitle", "New in the Playlist"),
                                         [this] { Start(OpenNewEntriesAsync()); }});
            // Offered for a stored playlist in whatever state, since the interval can be changed
            // while a load is running.
            sheet.Options.push_back(
                {Text("PlaylistActionReloadSettings", "Automatic reload"),
                 [this, tile] { Start(OpenReloadSettingsAsync(tile->Playlist())); }});
            add("PlaylistActionDelete", "Delete", deleteCommand_);
            sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel", "Cancel"), nullptr};
            dialogs_->ShowOptionsSheet(std::move(sheet));
            co_return;
        });
    // Needs only a stored playlist, not an idle one, so a playlist that is still updating can be
    // deleted.
    deleteCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken token) {
            return DeletePlaylistAsync(std::move(tile), token);
        },
        [](const Tile& tile) { return IsStored(tile); });
    editCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken token) {
            return EditPlaylistAsync(std::move(tile), token);
        },
        [](const Tile& tile) { return IsIdle(tile); });
    // Shares the edit command's condition, which is false for no tile, for the add tile and for a
    // playlist that is being worked on.
    updateCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken token) {
            return playlists_->ReloadAsync(tile->Playlist(), token);
        },
        [](const Tile& tile) { return IsIdle(tile); });
    // Without a code service the condition is false for each tile, which also keeps the option off
    // the actions sheet.
    sendCodeCommand_ = std::make_shared<TileCommand>(
        [this](Tile tile, async::CancellationToken token) {
            return SendCodeAsync(std::move(tile), token);
        },
        [this](const Tile& tile) { return codes_ && CanTakeCode(tile); });
    addCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this]() -> async::Task<void> {
        ShowAddSheet();
        co_return;
    });
    searchCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this]() -> async::Task<void> {
        auto navigation = Navigation();
        co_await navigation->NavigateAsync<SearchViewModel>();
    });
    statusInfoCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this]() -> async::Task<void> {
        auto navigation = Navigation();
        co_await navigation->NavigateAsync<StatusInfoViewModel>();
    });
}

PlaylistsViewModel::~PlaylistsViewModel() = default;

// The fallback covers three cases: no text service, no entry for the key, and an entry that is
// empty. Captions built with it are therefore blank only if the fallback is.
std::string PlaylistsViewModel::Text(const char* key, const char* fallback) const
{
    if (!texts_)
        return fallback;
    auto text = texts_->TryGetText(std::nullopt, std::nullopt, key);
    return text && !text->empty() ? *text : std::string(fallback);
}

// Has no English fallback; without a text service the key itself is shown.
std::string PlaylistsViewModel::Text(const char* key) const
{
    return texts_ ? texts_->GetText(std::nullopt, std::nullopt, key) : std::string(key);
}

void PlaylistsViewModel::Start(async::Task<void> task)
{
    async::FireAndForget(std::move(task), Logger());
}

async::Task<void> PlaylistsViewModel::InitializeAsync()
{
    co_await LoadAsync();
}

// Only subscribes. The first set of tiles comes from InitializeAsync, and later ones from the
// store's event.
void PlaylistsViewModel::ViewAppearing()
{
    Attach();
}

void PlaylistsViewModel::ViewDisappeared()
{
    Detach();
}

// Detaches again in case the view is destroyed without having disappeared first; a second Detach
// merely assigns an empty subscription.
void PlaylistsViewModel::ViewDestroy(mvvm::ViewFinishing finishing)
{
    Detach();
    ViewModel::ViewDestroy(finishing);
}

void PlaylistsViewModel::Attach()
{
    // Replacing the subscription keeps exactly one handler however often the screen shows.
    std::weak_ptr<int> alive = alive_;
    changed_ = playlists_->Changed().Subscribe([this, alive] {
        // The store may tell from any thread; the bound tiles change on the main thread only.
        async::MainThread::Instance().Post([this, alive] {
            // Tested inside the posted call rather than before posting, because the view model can
            // go away while the call waits in the main thread's queue. Nothing reached through
            // this may be used before the test.
            if (alive.lock())
                Start(LoadAsync());
        });
    });
}

void PlaylistsViewModel::Detach()
{
    changed_ = {};
}

async::Task<void> PlaylistsViewModel::LoadAsync()
{
    // Taken before the wait, so that a later load makes this one stale. If load 1 is still waiting
    // when load 2 starts, loadTicket_ is 2; load 1 then finds 1 != 2 and leaves the tiles to load
    // 2, whichever answer comes first.
    const auto ticket = ++loadTicket_;
    std::weak_ptr<int> alive = alive_;
    auto summaries = co_await playlists_->GetPlaylistsAsync({});
    // The order matters: loadTicket_ is a member and may be read only once alive_ has shown that
    // the view model still exists.
    if (!alive.lock() || ticket != loadTicket_)
        co_return;
    std::vector<Tile> tiles;
    // One place more than there are playlists, for the add tile that goes last.
    tiles.reserve(summaries.size() + 1);
    for (auto& summary : summaries)
        tiles.push_back(std::make_shared<PlaylistTileItem>(std::move(summary.Playlist),
                                                           PlaylistTileItem::kPlaylistKind,
                                                           summary.Counts, summary.State));
    models::ServiceRecordK addRecord;
    addRecord.Id = base::Guid();
    tiles.push_back(
        std::make_shared<PlaylistTileItem>(std::move(addRecord), PlaylistTileItem::kAddKind));
    // The new tiles are complete before the old ones are cleared, and nothing suspends between the
    // two calls, so a failed query leaves the previous tiles in place.
    tiles_->Clear();
    tiles_->AddRange(std::move(tiles));
}

async::Task<void> PlaylistsViewModel::OpenReloadSettingsAsync(models::ServiceRecordK playlist)
{
    co_await Navigation()->NavigateAsync<PlaylistReloadSettingsViewModel>(std::move(playlist));
}

async::Task<void> PlaylistsViewModel::OpenNewEntriesAsync()
{
    co_await Navigation()->NavigateAsync<NewEntriesHostViewModel>();
}

// Defined in this source file because the instantiations in ShowAddSheet are here too; a use from
// another source file would find no definition to link.
template <typename TForm>
async::Task<void> PlaylistsViewModel::AddWithAsync(async::CancellationToken token)
{
    // The form stores the playlist itself and closes with the stored record; the tiles follow
    // through the store's change event.
    co_await Navigation()->NavigateForResultAsync<TForm>({}, token);
}

// Serves both the add command and the selection of the add tile. Each option starts its form with
// an empty token, since no command is running any more when the user chooses.
void PlaylistsViewModel::ShowAddSheet()
{
    mvvm::OptionsSheet sheet;
    sheet.Title = Text("AddPlaylistSheetTitle", "Add a playlist");
    sheet.Options = {
        {Text("AddPlaylistByUrlOption", "By address"),
         [this] { Start(AddWithAsync<AddPlaylistUrlViewModel>({})); }},
        {Text("AddPlaylistXtreamCodesOption", "Xtream Codes account"),
         [this] { Start(AddWithAsync<AddPlaylistXtreamCodesViewModel>({})); }},
        {Text("AddPlaylistByCodeOption", "By playlist code"),
         [this] { Start(AddWithAsync<AddPlaylistCodeViewModel>({})); }},
        {Text("AddPlaylistFromFreeListOption", "Free playlists"),
         [this] { Start(AddWithAsync<AddPlaylistFreeIptvViewModel>({})); }},
    };
    // Without the file import the sheet has four options, with it five. The option keeps its own
    // reference to the import until the sheet lets go of it.
    if (files_)
        sheet.Options.push_back(
            {Text("AddPlaylistFromFileOption", "Choose a File on This Computer"),
             [files = files_, this] { Start(files->ChooseAndAddAsync()); }});
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel", "Cancel"), nullptr};
    dialogs_->ShowOptionsSheet(std::move(sheet));
}

async::Task<void> PlaylistsViewModel::DeletePlaylistAsync(Tile tile, async::CancellationToken token)
{
    // Repeats the command's condition because this method is public and can be called without the
    // command; the key read below must be present.
    if (!IsStored(tile))
        co_return;
    const bool confirmed = co_await dialogs_->ConfirmAsync(
        Text("DeletePlaylistMessage", "The playlist and its favourites are removed."),
        Text("DeletePlaylistTitle", "Delete playlist?"));
    if (!confirmed)
        co_return;
    // Copied before the next waits, so all the removals use one key even if the tile's record is
    // replaced meanwhile.
    const auto playlist = *tile->Playlist().Id;
    // The store answers which marked entries belong to this playlist, whatever their kind.
    const auto entries = co_await playlists_->GetMarkedEntriesAsync(playlist, token);
    // Marked entries go before the playlist. If a removal throws, the playlist is still stored and
    // its tile still shown, so deleting can be repeated for what is left.
    for (const auto& entry : entries)
        co_await playlists_->RemoveMarkedEntryAsync(entry, token);
    co_await playlists_->DeletePlaylistAsync(playlist, token);
    // Takes the tile away at once instead of waiting for the reload that the store's change event
    // starts.
    tiles_->Remove(tile);
}

async::Task<void> PlaylistsViewModel::EditPlaylistAsync(Tile tile, async::CancellationToken token)
{
    if (!IsStored(tile))
        co_return;
    // Kept from before the form opens, to tell afterwards whether the address was changed.
    const auto before = models::PlaylistAddress(tile->Playlist());
    auto edited = co_await Navigation()->NavigateForResultAsync<EditPlaylistUrlViewModel>(
        tile->Playlist(), {}, token);
    // A form closed without a result and one that returns the same address both end here; only a
    // different address is worth loading the playlist again.
    if (!edited || models::PlaylistAddress(*edited) == before)
        co_return;
    // The tile gets the new record first, so it shows the edited name while the reload is still
    // running.
    tile->SetPlaylist(*edited);
    co_await playlists_->ReloadAsync(*edited, token);
}

// Checks run from the code to the address, and the first that fails supplies the message. With a
// minimum of 5, a code of 4 characters is refused as too short even if the playlist has no address
// either. SendCodeAsync's submit step depends on the address check, as it dereferences the address
// afterwards.
std::optional<const char*> PlaylistsViewModel::RefuseCode(const std::string& code, const Tile& tile)
{
    if (AddressCheck::CharacterCount(code) < kShortestCode)
        return "SendCodeTooShort";
    const auto& address = models::PlaylistAddress(tile->Playlist());
    if (!address || !AddressCheck::IsAbsoluteAddress(*address))
        return "SendCodeNoAddress";
    // A playlist read from a file on this computer has no server that could take the code.
    const auto scheme = address->substr(0, address->find(':'));
    if (base::EqualsIgnoringAsciiCase(scheme, "file"))
        return "SendCodeLocalFile";
    return std::nullopt;
}

async::Task<void> PlaylistsViewModel::SendCodeAsync(Tile tile, async::CancellationToken token)
{
    // Checked again here since the method can be called directly, and the playlist may have left
    // state 0 since the sheet was shown.
    if (!codes_ || !CanTakeCode(tile))
        co_return;
    try {
        co_await AskAndSubmitCodeAsync(std::move(tile), std::move(token));
    } catch (const std::exception& failure) {
        Logger()->Error("The playlist code could not be sent: {}", failure.what());
    }
}

async::Task<void> PlaylistsViewModel::AskAndSubmitCodeAsync(Tile tile,
                                                            async::CancellationToken token)
{
    mvvm::PromptConfig prompt;
    prompt.Title = Text("SendCodePromptTitle");
    prompt.Message = Text("SendCodePromptMessage");
    prompt.Placeholder = Text("SendCodePlaceholder");
    // The code is a credential, entered like a password.
    prompt.Input = mvvm::InputType::Password;
    const auto answer = co_await dialogs_->PromptAsync(std::move(prompt));
    if (!answer.Ok)
        co_return;
    // Refused before the loading indicator appears and before anything is sent.
    if (const auto refused = RefuseCode(answer.Text, tile)) {
        dialogs_->Alert(Text(*refused), Text("SendCodeAlertTitle"));
        co_return;
    }
    const auto name = models::PlaylistName(tile->Playlist()).value_or(std::string());
    dialogs_->ShowLoading();
    models::OperationResult<std::string> result;
    try {
        // The address is present here: RefuseCode has just turned away a playlist without one, and
        // nothing suspends in between.
        result = co_await codes_->SubmitAsync(*models::PlaylistAddress(tile->Playlist()),
                                              answer.Text, std::move(token));
    } catch (...) {
        // The indicator must come down on failure too; the exception then goes on to
        // SendCodeAsync, which logs it.
        dialogs_->HideLoading();
        throw;
    }
    dialogs_->HideLoading();
    if (!result.Data) {
        // The service's own message is preferred; the general text stands in when there is no
        // error or its message is empty.
        dialogs_->Alert(result.Error && !result.Error->Message.empty() ? result.Error->Message
                                                                       : Text("SendCodeFailed"),
                        Text("SendCodeAlertTitle"));
        co_return;
    }
    // The log gets a fixed mark in place of the code, because the code is a credential.
    Logger()->Info("The code {} for playlist {} was accepted: {}", base::kRedacted, name,
                   *result.Data);
    co_await dialogs_->AlertAsync(
        texts_->GetText(std::nullopt, std::nullopt, "SendCodeAccepted", name, *result.Data),
        Text("SendCodeAcceptedTitle"));
}

const mvvm::PropertyRegistry& PlaylistsViewModel::Properties() const
{
    using Vm = PlaylistsViewModel;
    // Built on the first call and shared by all instances. The edit, reload, send-code and delete
    // commands are not listed, as the actions sheet runs them directly.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("SelectTileCommand", &Vm::SelectTileCommand)
            .Add("ShowPlaylistActionsCommand", &Vm::ShowPlaylistActionsCommand)
            .Add("AddPlaylistCommand", &Vm::AddPlaylistCommand)
            .Add("SearchCommand", &Vm::SearchCommand)
            .Add("StatusInfoCommand", &Vm::StatusInfoCommand);
    return registry;
}

} // namespace tavlo::viewmodels
