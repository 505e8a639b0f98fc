#pragma once

#include "core/app/playlists/ContentRefresher.h"
#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/PlaylistCodeServices.h"
#include "core/viewmodels/content/PlaylistTileItem.h"
#include "core/viewmodels/content/PlaylistTileServices.h"
#include "core/viewmodels/screens/PlaylistFileImport.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// The playlist tiles: one per stored playlist, then the tile that adds one. Selecting a playlist
// opens it, selecting the add tile offers the ways of adding one (a file on this computer among
// them when the file import is at hand); a long press offers the
// playlist's actions (edit, reload, send a code, reload interval, delete). While the screen shows,
// every change of the stored playlists reloads the tiles; the change may come from any thread, the
// tiles change on the main thread only. Main thread only.
class PlaylistsViewModel : public mvvm::ViewModel {
public:
    using Tile = std::shared_ptr<PlaylistTileItem>;
    using TileCommand = mvvm::AsyncCommand<Tile>;

    PlaylistsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IPlaylistTileServices> playlists,
                       std::shared_ptr<mvvm::IDialogService> dialogService,
                       std::shared_ptr<app::TextService> textService,
                       std::shared_ptr<app::ContentRefresher> refresher = nullptr,
                       std::shared_ptr<ICodeService> codes = nullptr,
                       std::shared_ptr<PlaylistFileImport> files = nullptr);
    ~PlaylistsViewModel() override;

    const std::shared_ptr<mvvm::ObservableCollection<Tile>>& Tiles() const { return tiles_; }
    const std::shared_ptr<TileCommand>& SelectTileCommand() const { return selectCommand_; }
    const std::shared_ptr<TileCommand>& ShowPlaylistActionsCommand() const
    {
        return actionsCommand_;
    }
    const std::shared_ptr<TileCommand>& DeletePlaylistCommand() const { return deleteCommand_; }
    const std::shared_ptr<TileCommand>& EditPlaylistCommand() const { return editCommand_; }
    const std::shared_ptr<TileCommand>& UpdatePlaylistCommand() const { return updateCommand_; }
    // Offered for an idle playlist when a code service is at hand.
    const std::shared_ptr<TileCommand>& SendCodeCommand() const { return sendCodeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& AddPlaylistCommand() const { return addCommand_; }
    // Opens the search over the stored playlists.
    const std::shared_ptr<mvvm::AsyncCommand<>>& SearchCommand() const { return searchCommand_; }
    // Opens the screen that explains what the playlists and the guide are doing.
    const std::shared_ptr<mvvm::AsyncCommand<>>& StatusInfoCommand() const
    {
        return statusInfoCommand_;
    }

    async::Task<void> InitializeAsync() override;
    void ViewAppearing() override;
    void ViewDisappeared() override;
    void ViewDestroy(mvvm::ViewFinishing finishing) override;

    async::Task<void> LoadAsync();
    void ShowAddSheet();
    async::Task<void> DeletePlaylistAsync(Tile tile, async::CancellationToken token);
    async::Task<void> EditPlaylistAsync(Tile tile, async::CancellationToken token);
    // Asks for the code and sends it with the playlist's address. Every outcome, a failure of
    // the service or of the request included, ends in a message to the user; nothing is thrown.
    async::Task<void> SendCodeAsync(Tile tile, async::CancellationToken token);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string Text(const char* key, const char* fallback) const;
    // The table's text of `key`.
    std::string Text(const char* key) const;
    // The reason a code cannot be sent for `tile`'s playlist (the key of its message), none when
    // it can.
    static std::optional<const char*> RefuseCode(const std::string& code, const Tile& tile);
    async::Task<void> AskAndSubmitCodeAsync(Tile tile, async::CancellationToken token);
    void Attach();
    void Detach();
    // Runs `task` without waiting; a failure is logged, never ends the process.
    void Start(async::Task<void> task);
    async::Task<void> OpenReloadSettingsAsync(models::ServiceRecordK playlist);
    async::Task<void> OpenNewEntriesAsync();
    template <typename TForm> async::Task<void> AddWithAsync(async::CancellationToken token);

    std::shared_ptr<IPlaylistTileServices> playlists_;
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<app::TextService> texts_;
    // Knows which playlist was loaded last, whose new entries the actions sheet can show.
    std::shared_ptr<app::ContentRefresher> refresher_;
    std::shared_ptr<ICodeService> codes_;
    std::shared_ptr<PlaylistFileImport> files_;
    std::shared_ptr<mvvm::ObservableCollection<Tile>> tiles_;
    std::shared_ptr<TileCommand> selectCommand_;
    std::shared_ptr<TileCommand> actionsCommand_;
    std::shared_ptr<TileCommand> deleteCommand_;
    std::shared_ptr<TileCommand> editCommand_;
    std::shared_ptr<TileCommand> updateCommand_;
    std::shared_ptr<TileCommand> sendCodeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> addCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> statusInfoCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> searchCommand_;
    base::Subscription changed_;
    // Lives as long as this view model; the change handler posted to the main thread holds it
    // weakly, so a change that arrives after the view model went does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Counts loads, so that of overlapping loads only the newest publishes its tiles.
    std::uint64_t loadTicket_ = 0;
};

} // namespace tavlo::viewmodels
