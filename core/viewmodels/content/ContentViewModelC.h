#pragma once

#include "core/app/IStatusSource.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/data/StoreAliases.h"
#include "core/models/ContentKind.h"
#include "core/viewmodels/content/IMemberListSource.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelC.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/base/Event.h"
#include "platform/di/ServiceProvider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::viewmodels {

// A list of the entries of one content kind that a refresh message names (search results, a
// reloaded playlist's entries): the message of the list's own content type replaces the rows.
// While some items are locked, the user is asked first; a no keeps the rows and says why. Rows
// open (play live entries, show a series' episodes, open films), mark and unmark, and offer an
// options sheet whose options follow the kind and the row's state. Main thread only.
class ContentViewModelC : public BaseKindViewModelC<ProgressItemViewModel> {
public:
    using ChannelDataService = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;
    using Row = std::shared_ptr<ProgressItemViewModel>;

    // Readiness values of the sheet (the readiness source's): ready, and busy.
    static constexpr std::int32_t kReady = 1;
    // The state in which a download's transfer still runs and can be cancelled.
    static constexpr std::int32_t kDownloadRunning = 2;

    // What a kind's list does differently.
    struct Rules {
        models::ContentKind Kind = models::ContentKind::Live;
        std::int32_t ContentType = ListRefreshMessage::kLiveList;
        // Whether a reload asks first while items are locked.
        bool ChecksLockedItems = true;
    };

    // The services family C adds to the list base's.
    struct Services {
        std::shared_ptr<data::EntryStore> Entries;
        std::shared_ptr<ChannelDataService> Channels;
        std::shared_ptr<app::IStatusSource> Readiness;
        std::shared_ptr<IMembershipService> Membership;
        std::shared_ptr<IMemberListSource> LockedItems;
        std::shared_ptr<IDownloadLookup> Downloads;
        // Where the latest message of each type is kept: a list made after its message was
        // sent starts from it. Optional.
        std::shared_ptr<app::ContentRefresher> Refresher;
    };

    ContentViewModelC(Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::shared_ptr<mvvm::NavigationService> navigationService,
                      std::shared_ptr<IRecordingFolderProvider> folderProvider,
                      std::shared_ptr<IFileSuffixProvider> suffixProvider,
                      std::shared_ptr<IRecordingScheduler> recordingScheduler,
                      std::shared_ptr<app::IDownloadSaver> downloadSaver,
                      std::shared_ptr<app::IDownloadReader> downloadReader,
                      std::shared_ptr<IRecordService> changeSource,
                      std::shared_ptr<IOpenService> openService,
                      std::shared_ptr<IRecordService> recordStore,
                      std::shared_ptr<mvvm::IDialogService> dialogService,
                      std::shared_ptr<app::TextService> textService,
                      std::shared_ptr<base::Messenger> messenger,
                      std::shared_ptr<IGateService> gateService,
                      std::shared_ptr<IActionService> actionService, Services services,
                      di::ServiceProvider& rows);

    const Rules& ListRules() const { return rules_; }
    const std::shared_ptr<ItemCommand>& ItemOptionsCommand() const { return itemOptionsCommand_; }

    // Raised by the sheet's programme-guide option with the row.
    base::Event<Row> ItemEvent;

    // Replaces the rows by the entries `message` names when it is of this list's content type.
    async::Task<void> ReloadItemsAsync(ListRefreshMessage message, async::CancellationToken token);
    void OnRefreshMessage(const ListRefreshMessage& message) override;

    async::Task<void> MarkItemAsync(Row row);
    async::Task<void> UnmarkItemAsync(Row row);

    // Builds the row's options sheet and hands it to the dialogs; a row without a model gets
    // none (nothing to mark, locate or open).
    async::Task<void> ShowItemOptionsAsync(Row row, async::CancellationToken token);

    // Plays a live entry, shows a series' episodes, opens a film through the open service.
    async::Task<void> OpenItemAsync(Row row, async::CancellationToken token) override;

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<std::vector<Row>> LoadItemsAsync() override;
    async::Task<void> RunItemActionAsync(Row row, async::CancellationToken token) override;
    async::Task<void> RefreshAsync() override;

private:
    // Whether the reload may go on: yes without locked items, else the user's answer.
    async::Task<bool> MayReloadAsync(async::CancellationToken token);

    Rules rules_;
    Services services_;
    di::ServiceProvider* rows_;
    std::vector<base::Guid> keys_;
    std::optional<base::Guid> scope_;
    std::shared_ptr<ItemCommand> itemOptionsCommand_;
};

// Family C of one kind: its class per kind, so screens and the container tell them apart.
template <models::ContentKind TKind> class KindViewModelC : public ContentViewModelC {
public:
    template <typename... TServices>
    explicit KindViewModelC(TServices&&... services)
        : ContentViewModelC(RulesOf(), std::forward<TServices>(services)...)
    {}

    static Rules RulesOf()
    {
        Rules rules;
        rules.Kind = TKind;
        if constexpr (TKind == models::ContentKind::Live) {
            rules.ContentType = ListRefreshMessage::kLiveList;
        } else if constexpr (TKind == models::ContentKind::Film) {
            rules.ContentType = ListRefreshMessage::kFilmList;
        } else {
            rules.ContentType = ListRefreshMessage::kSeriesList;
            rules.ChecksLockedItems = false;
        }
        return rules;
    }
};

using KindZeroViewModelC = KindViewModelC<models::ContentKind::Live>;
using KindOneViewModelC = KindViewModelC<models::ContentKind::Film>;
using KindTwoViewModelC = KindViewModelC<models::ContentKind::Series>;

} // namespace tavlo::viewmodels
