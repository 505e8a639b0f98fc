#pragma once

#include "core/app/IStatusSource.h"
#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/models/ContentKind.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/BaseContentListViewModel.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/base/Event.h"
#include "platform/di/ServiceProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The list of one content kind in one section: the entries of a group, or the marked entries
// of a playlist (or of all playlists) when the section is a list of marked entries. Adds to the
// list base the search, marking and unmarking, and the options sheet of a row. The kinds differ
// only in their rules (ContentListRules); each kind has its own class so the screens tell them
// apart by type. Main thread only.
class ContentListViewModel : public BaseContentListViewModel<ProgressItemViewModel> {
public:
    using ChannelDataService = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;
    using Row = std::shared_ptr<ProgressItemViewModel>;

    // When the section's parent (its playlist) decides what is listed.
    enum class ParentRule { MarkerIsZero, MarkerIsPresent };
    // How the sheet's open option is offered.
    enum class OpenOption { WhenBusyStatus, Always };

    // What a kind's list does differently. The sheet option flags follow the sheet's order.
    struct Rules {
        models::ContentKind Kind = models::ContentKind::Live;
        ParentRule Parent = ParentRule::MarkerIsZero;
        OpenOption Open = OpenOption::WhenBusyStatus;
        const char* OpenTextKey = "SheetOption1";
        bool OffersItemEvent = false;
        bool OffersMarking = false;
        bool OffersDownloads = false;
        bool OffersMembership = false;
    };

    // The services the content list adds to the list base's.
    struct ContentServices {
        std::shared_ptr<ContentQuery> Query;
        std::shared_ptr<ChannelDataService> Channels;
        std::shared_ptr<app::IStatusSource> Readiness;
        std::shared_ptr<IMembershipService> Membership;
        std::shared_ptr<IDownloadLookup> Downloads;
    };

    // Readiness values of the options sheet: ready, and the two busy states in which the
    // sheet offers opening and, in the last, not the item's own event.
    static constexpr std::int32_t kReady = 1;
    static constexpr std::int32_t kBusy = 2;
    static constexpr std::int32_t kBusyExclusive = 3;

    ContentListViewModel(Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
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
                         std::shared_ptr<IGateService> gateService,
                         std::shared_ptr<IActionService> actionService,
                         ContentServices contentServices, di::ServiceProvider& rows);

    const Rules& ListRules() const { return rules_; }

    const std::shared_ptr<ItemCommand>& ItemOptionsCommand() const { return itemOptionsCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<std::optional<std::string>>>& FilterCommand() const
    {
        return filterCommand_;
    }

    // Raised by the sheet's item-event option with the row.
    base::Event<Row> ItemEvent;

    // Empties the list and fills it with the entries whose name holds `filter`; only the newest
    // of overlapping searches and loads publishes.
    async::Task<void> FilterItemsAsync(std::optional<std::string> filter);

    // Sets or clears the row's mark and stores it; the stored copy replaces the row's model.
    // Unmarking in a list of marked entries also takes the row out of the list.
    async::Task<void> MarkItemAsync(Row row);
    async::Task<void> UnmarkItemAsync(Row row);

    // Builds the row's options sheet and hands it to the dialogs; does not wait for a choice. A
    // row without a model gets no sheet.
    async::Task<void> ShowItemOptionsAsync(Row row, async::CancellationToken token);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<std::vector<Row>> LoadItemsAsync() override;
    // A transfer still running for a confirmed removal is cancelled before the record goes, so
    // nothing is deleted under a live transfer.
    async::Task<void> BeforeRemoveAsync(Row row) override;

private:
    async::Task<std::vector<models::ChannelModel>> FetchSectionAsync();
    async::Task<void> SetMarkAsync(Row row, bool marked);
    std::vector<Row> RowsFor(std::vector<models::ChannelModel> models);
    bool ListsParent(const ScreenParameter& parameter) const;
    bool DownloadsEnabled() const;

    Rules rules_;
    ContentServices content_;
    std::optional<std::string> filter_;
    di::ServiceProvider* rows_;
    std::shared_ptr<ItemCommand> itemOptionsCommand_;
    std::shared_ptr<mvvm::AsyncCommand<std::optional<std::string>>> filterCommand_;
};

} // namespace tavlo::viewmodels
