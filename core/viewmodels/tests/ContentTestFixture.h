/*
 * Gives content screen tests a full set of collaborators: stores and data services share the
 * coordinator fixture's database, while the gate, actions, opener and scheduler are objects a test
 * sets or reads back. A derived fixture adds its factories to the service collection first and
 * calls BuildProvider next, and navigation is null until then. AddPlaylist fills the database that
 * the lists read, and GroupKey and Entry look stored records up by name.
 */
#pragma once

// Shared by the tests of the content screens: a playlist added from a loopback server through
// the real coordinator into a real database, the content services over it, the test presenter
// and the recording dialog service.

#include "ChannelItemFakes.h"
#include "ItemTestSupport.h"
#include "ListFakes.h"
#include "ScreenTestSupport.h"

#include "core/app/IStatusSource.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore5.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/TestPresenter.h"
#include "platform/mvvm/TextProvider.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels::testing {

// Holds two live channels, two films and one series episode, so the expected row counts by kind
// are 2, 2 and 1. The episode's title ends in S01E02, and the series list is expected to show it
// as Mystery Show without that ending.
inline const char* kContentPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n"
    "http://streams.test/news1\n"
    "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two\n"
    "http://streams.test/news2\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Harbour Lights\n"
    "http://streams.test/movie/harbour.mp4\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Night Train\n"
    "http://streams.test/movie/night.mp4\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Shows\",Mystery Show S01E02\n"
    "http://streams.test/series/show-1-2.mkv\n";

// The readiness the options sheets read; the test sets it.
class FixedStatus : public app::IStatusSource {
public:
    // The sheet tests use 1 for ready and 2 for busy, so a test that sets nothing runs as ready.
    std::int32_t Value = 1;
    std::int32_t Status() const override { return Value; }
};

// Changing Enabled tells no subscriber; a screen sees the new value when it next calls IsEnabled.
class SwitchedDownloads : public IDownloadSettings {
public:
    bool Enabled = true;
    bool IsEnabled() const override { return Enabled; }
};

// Records every cancel; schedules nothing.
class RecordingScheduler : public IRecordingScheduler {
public:
    async::Task<void> ScheduleAsync(std::string, std::string, std::string, base::DateTime,
                                    base::DateTime,
                                    std::shared_ptr<models::EventSourceRecord>) override
    {
        // Makes the function a coroutine that finishes at once, so a caller can await it although
        // nothing is scheduled.
        co_return;
    }
    bool Cancel(std::string address) override
    {
        Cancelled.push_back(std::move(address));
        // Reports success for whatever address is given, so a screen takes the path of a cancelled
        // recording.
        return true;
    }
    std::vector<std::string> Cancelled;
};

// Finds no running transfer for any address, so rows built with it start without one.
class NoTransfers : public ITransferRegistry {
public:
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string) override { return nullptr; }
};

class ContentScreenTest : public app::testing::CoordinatorTest {
protected:
    using ChannelService = data::DataService<data::ChannelEntity, models::ChannelModel>;

    ContentScreenTest()
    {
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        services.AddInstance<IDownloadSettings>(downloadSettings);
        // These are locals so that the factory below captures shared pointers instead of the
        // fixture, and keeps what it needs alive by itself.
        auto lookup = std::make_shared<FakePictureLookup>();
        auto store = std::make_shared<ChannelModelStore>(channels);
        auto transfers = std::make_shared<NoTransfers>();
        auto linked = std::make_shared<NoLinkedRecords>();
        auto rowDownloads = downloadLookup;
        auto logs = loggers_;
        // Transient gives every row an object of its own, while the lookup, store and other
        // services captured here are shared by all rows.
        services.AddFactory<ProgressItemViewModel>(
            di::Lifetime::Transient,
            [lookup, store, transfers, linked, rowDownloads, logs](di::ServiceProvider&) {
                return std::make_shared<ProgressItemViewModel>(lookup, store, transfers,
                                                               rowDownloads, linked, logs);
            });
        // Each text is its own key, so tests compare sheets and alerts with key names and do not
        // depend on any wording.
        for (const char* key : kTextKeys)
            resources->Add("", key, key);
    }

    // Call this after the last factory has been added. Navigation is made from the provider, so
    // the two are set together and in this order.
    void BuildProvider()
    {
        provider = services.Build();
        navigation = std::make_shared<mvvm::NavigationService>(*provider);
    }

    // Adds the playlist through the coordinator, the one place that calls it.
    models::ServiceRecordK AddPlaylist(const std::string& body = kContentPlaylist)
    {
        // Set before the load, which fetches this body. A test may pass a playlist of its own
        // instead of the default.
        server_.Set("/list.m3u", 200, body);
        auto playlist = SavePlaylist(server_.Address("/list.m3u"), "Home");
        Wait(coordinator_->AddOrReloadAsync(playlist, {}));
        return playlist;
    }

    // Finds a group's id by its name in the Text1 column.
    base::Guid GroupKey(const std::string& name)
    {
        auto found = Wait(owners->FindByColumnAsync("Text1", data::SqlValue(name)));
        // A record without an id is treated like a missing one, so the failure names the group
        // instead of reading an empty optional.
        if (!found || !found->Id)
            throw std::runtime_error("no group " + name);
        return *found->Id;
    }

    // Reads the entries from the database on each call and returns a copy of the first with this
    // name. That lets a test compare what was stored with what a row holds in memory.
    models::ChannelModel Entry(const std::string& name)
    {
        for (auto& entry : Wait(entries_->GetAllAsync()))
            if (models::Name(entry) == name)
                return entry;
        throw std::runtime_error("no entry " + name);
    }

    // Gives the texts of the latest options sheet, since the dialog service collects all of them.
    // No sheet gives an empty list, so a comparison fails instead of reading past the end.
    static std::vector<std::string> OptionTexts(const mvvm::RecordingDialogService& dialogs)
    {
        const auto sheets = dialogs.CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet);
        return sheets.empty() ? std::vector<std::string>{} : sheets.back().Texts;
    }

    // A text that a test expects to see must be listed here, because the constructor fills the
    // resources from this array.
    static constexpr const char* kTextKeys[] = {"SheetOption1",
                                                "SheetOption2",
                                                "SheetOption3",
                                                "SheetOption4",
                                                "SheetOption5",
                                                "SheetOption7",
                                                "OptionsCancel",
                                                "OptionWhenPresent",
                                                "OptionWhenAbsent",
                                                "AlertButton",
                                                "RemoveConfirmationMessage",
                                                "RemoveConfirmationTitle",
                                                "SpecialEntryTitle",
                                                "ShareOption",
                                                "DownloadNotReadyMessage",
                                                "DownloadNotReadyTitle",
                                                "ClearDownloadsConfirmationMessage"};

    // Open for further registrations until BuildProvider is called.
    di::ServiceCollection services;
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<mvvm::NavigationService> navigation;
    // The initialisers from here on run in the order of declaration, before the constructor's
    // body. Later members are built from earlier ones, such as texts from resources and channels
    // from options, so moving a line up could hand a null pointer on.
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<mvvm::ResourceManager> resources = std::make_shared<mvvm::ResourceManager>();
    std::shared_ptr<mvvm::TextProvider> texts = std::make_shared<mvvm::TextProvider>(resources);
    // Points the local database options at the fixture's temporary folder, which keeps each test's
    // data apart.
    std::shared_ptr<data::DatabaseOptions> options = std::make_shared<data::LocalDatabaseOptions>(
        std::make_shared<app::testing::FolderSource>(dir_.Path()));
    std::shared_ptr<ChannelService> channels =
        std::make_shared<ChannelService>(database_, options, mapper_, loggers_, messages_);
    std::shared_ptr<data::LocalStore11> owners =
        std::make_shared<data::LocalStore11>(database_, mapper_);
    std::shared_ptr<data::LocalStore5> downloadStore =
        std::make_shared<data::LocalStore5>(database_, mapper_);
    std::shared_ptr<data::DownloadDataService> downloadService =
        std::make_shared<data::DownloadDataService>(database_, options, mapper_, loggers_,
                                                    messages_);
    // Works over the same download store as the lookup below, so a download stored through one can
    // be found through the other.
    std::shared_ptr<app::StoredDownloads> storedDownloads =
        std::make_shared<app::StoredDownloads>(downloadStore, downloadService);
    std::shared_ptr<DownloadLookup> downloadLookup =
        std::make_shared<DownloadLookup>(downloadStore);
    // Reads through the same entry store that the coordinator fixture provides, so it sees what
    // AddPlaylist loaded.
    std::shared_ptr<ContentQuery> query = std::make_shared<ContentQuery>(entries_);
    std::shared_ptr<FixedStatus> readiness = std::make_shared<FixedStatus>();
    std::shared_ptr<SwitchedDownloads> downloadSettings = std::make_shared<SwitchedDownloads>();
    std::shared_ptr<RecordingScheduler> scheduler = std::make_shared<RecordingScheduler>();
    std::shared_ptr<RecordingOpenService> opener = std::make_shared<RecordingOpenService>();
    std::shared_ptr<ScriptedGate> gate = std::make_shared<ScriptedGate>();
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::shared_ptr<FixedMembership> membership = std::make_shared<FixedMembership>();
};

} // namespace tavlo::viewmodels::testing
