/*
 * Runs playlist loading, reloading, import and the two triggers against a local test server and a
 * database, then checks states, rows, messages and the log. The usual course is to serve a body,
 * save a playlist that points at it, load it and compare the recorded list of states. In those
 * lists 5 comes before the server's answer is judged, 2 once a reload has received a body, 6 once
 * entries were read, and a run ends with 0 for success or 1 for failure. ReloadTest begins with a
 * playlist already loaded, so its tests judge what a second load keeps, replaces or drops.
 */
#include "CoordinatorFixture.h"

#include "core/app/playlists/XtreamCodesAddress.h"
#include "core/data/SqlValue.h"
#include "core/models/CompositeReference.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"
#include "platform/base/PercentEncoding.h"

namespace tavlo::app::testing {
namespace {

using Kind = mvvm::RecordingDialogService::Kind;

// Lets a test start a load in the background and poll for its end. The flag is shared, so it lives
// as long as either side needs it; if the task throws, the flag stays false.
async::Task<void> RunAndFlag(async::Task<PlaylistOutcome> task,
                             std::shared_ptr<std::atomic<bool>> done)
{
    co_await std::move(task);
    *done = true;
}

TEST_F(CoordinatorTest, UpdateStoresTheGroupsAndEntriesOfAPlaylistServedByAddress)
{
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto playlist = SavePlaylist(server_.Address("/list.m3u"));

    AddOrReload(playlist, PlaylistFeedback::Loading::Shown);

    // The full path of a successful load. The failure cases below stop part of the way along it
    // and end with 1.
    EXPECT_EQ(StatesOf(playlist.Id), (std::vector<int>{5, 2, 6, 0}));
    const auto key = playlist.Id->ToString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Owners WHERE OwnerId = ?", {key}), 2);
    // A membership points at its group's own Id, and the group's OwnerId names the playlist, so
    // the join is needed to count one playlist's memberships.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Memberships JOIN Owners ON Owners.Id = "
                    "Memberships.OwnerId WHERE Owners.OwnerId = ?",
                    {key}),
              3);
    const auto entries = EntriesOf(playlist);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Text2, "News One");
    EXPECT_EQ(entries[0].Text3, "http://streams.test/news1");
    EXPECT_EQ(entries[0].Text4, "news.one");
    // An episode line is split into its title and its two numbers.
    EXPECT_EQ(entries[2].Text2, "Mystery Show");
    // The two numbers differ, so a mix-up of the two fields would fail the test.
    EXPECT_EQ(entries[2].OptionalInteger2, 1);
    EXPECT_EQ(entries[2].OptionalInteger1, 2);
    // The group is fetched for its own key, because the rows below are asked for by group and not
    // by playlist. Two of the three entries belong to it.
    const auto news = database_->GetConnection().QueryFirst<data::StoredRecordE>(
        "SELECT * FROM Owners WHERE OwnerId = ? AND Text1 = 'News'", {key});
    ASSERT_TRUE(news);
    EXPECT_EQ(Wait(entries_->GetRowsForKeyAsync(news->Id)).size(), 2u);

    const auto messages = notifier_->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Body, "2 groups, 3 entries");
    EXPECT_EQ(messages[0].Subtitle, "Playlist \"Test\" was loaded");
    EXPECT_EQ(messages[0].Badge, 1);
    EXPECT_EQ(messages[0].Identifier, AppCoordinator::NotificationIdentifier(playlist.Id));
    // Loading::Shown asks for the loading dialog, and each show must be matched by a hide. The
    // failure tests leave that argument out and expect no dialog.
    EXPECT_EQ(dialogs_->CallsOf(Kind::ShowLoading).size(), 1u);
    EXPECT_EQ(dialogs_->CallsOf(Kind::HideLoading).size(), 1u);
}

// One row of the table below: what the server answers, and the states and alert it must lead to.
struct FailureCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters
    // and digits.
    const char* Name;
    int Status;
    const char* Body;
    std::vector<int> States;
    const char* Alert;
};

class UpdateFailureTest : public CoordinatorTest,
                          public ::testing::WithParamInterface<FailureCase> {};

// A first load that fails leaves no entries and sends no notice; the user hears of it through a
// single alert.
TEST_P(UpdateFailureTest, EndsFailedWithoutContent)
{
    const auto& c = GetParam();
    server_.Set("/list.m3u", c.Status, c.Body);
    const auto playlist = SavePlaylist(server_.Address("/list.m3u"));

    AddOrReload(playlist);

    EXPECT_EQ(StatesOf(playlist.Id), c.States);
    EXPECT_TRUE(EntriesOf(playlist).empty());
    EXPECT_TRUE(notifier_->Messages().empty());
    const auto alerts = dialogs_->CallsOf(Kind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, c.Alert);
    EXPECT_EQ(alerts[0].Title, "Error");
    EXPECT_TRUE(dialogs_->CallsOf(Kind::ShowLoading).empty());
}

// The states tell how far each case got: status 500 goes from 5 straight to 1, while both bodies
// sent with status 200 reach 2 before they are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFailureTest,
    ::testing::Values(
        FailureCase{
            "ServerError", 500, "", {5, 1}, "The playlist server answered with status 500."},
        FailureCase{"NotAPlaylist", 200, "\n\n", {5, 2, 1}, "Not a playlist"},
        // The reader's reason (lines skipped and why) stays in the log.
        FailureCase{"NoEntries", 200, "Shopping: bread, milk.\n", {5, 2, 1}, "No entries"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CoordinatorTest, AnUnreachableServerEndsFailed)
{
    // Port 1 on the loopback address normally has no listener, so the connection is refused
    // without any outside network.
    auto playlist = SavePlaylist("http://127.0.0.1:1/list.m3u");
    AddOrReload(playlist);
    EXPECT_EQ(StatesOf(playlist.Id), (std::vector<int>{5, 1}));
    ASSERT_EQ(dialogs_->CallsOf(Kind::Alert).size(), 1u);
}

// The credentials must survive being put into an address and taken out again by the server, and
// must not show up in the log on the way.
TEST_F(CoordinatorTest, XtreamCodesAccountsReachTheServerAsTypedAndNeverTheLog)
{
    server_.Set("/get.php", 200, kAttributePlaylist);
    // These characters have a meaning in an address: left as they are, "&" would end the parameter
    // and "#" would cut off the rest. Likewise the "+" in the user name would be read as a space.
    const std::string password = "p&ss word/=?#%";
    const auto address = XtreamCodesAddress::Compose(server_.Address("/"), "user name+1", password);
    const auto playlist = SavePlaylist(address);

    AddOrReload(playlist);

    const auto params = server_.ParamsOf("/get.php");
    ASSERT_EQ(params.count("username"), 1u);
    EXPECT_EQ(params.find("username")->second, "user name+1");
    EXPECT_EQ(params.find("password")->second, password);
    EXPECT_EQ(params.find("type")->second, "m3u_plus");
    EXPECT_EQ(StatesOf(playlist.Id).back(), 0);
    // Both spellings are looked for, since a logged address would hold the encoded one and a
    // logged field the typed one.
    EXPECT_FALSE(loggers_->Contains(base::PercentEncode(password)));
    EXPECT_FALSE(loggers_->Contains(password));
}

TEST_F(CoordinatorTest, AFailedXtreamDownloadLogsNoCredentials)
{
    // No page is set for this address, so the download fails after state 5 and the failure has to
    // be logged.
    const auto address = XtreamCodesAddress::Compose(server_.Address(""), "someone", "secret42");
    const auto playlist = SavePlaylist(address);
    AddOrReload(playlist);
    EXPECT_EQ(StatesOf(playlist.Id), (std::vector<int>{5, 1}));
    // Shows that the failure was logged at all; without this, the next check would also pass on an
    // empty log.
    EXPECT_TRUE(loggers_->Contains("download"));
    EXPECT_FALSE(loggers_->Contains("secret42"));
}

// Begins each test with a playlist of three entries loaded once, its second entry marked as a
// favourite, and three links of which one leads nowhere.
class ReloadTest : public CoordinatorTest {
protected:
    void SetUp() override
    {
        server_.Set("/list.m3u", 200, kAttributePlaylist);
        playlist_ = SavePlaylist(server_.Address("/list.m3u"));
        AddOrReload(playlist_);
        database_->GetConnection().Execute(
            "UPDATE Channels SET Flag = 1 WHERE Text3 = 'http://streams.test/news2'");
        // Read after the mark is set, so oldNews2_ carries both the flag and the key that a reload
        // has to preserve.
        const auto entries = EntriesOf(playlist_);
        oldNews2_ = entries[1];
        // A link to an entry, one to this playlist by address and one to a playlist gone.
        SaveLink(*data::LocalStore10::LinkTextOf(oldNews2_.Id));
        // A playlist is linked by its address, whereas the entry above is linked by its key.
        SaveLink(
            models::CompositeReference::CreateTextReference("ServiceRecordK", playlist_.Text3));
        SaveLink(models::CompositeReference::CreateTextReference(
            "ServiceRecordK", std::string("http://gone.test/list")));
    }
    void SaveLink(std::string text)
    {
        models::LinkModel link;
        link.Text = std::move(text);
        Wait(linkWriter_->SaveAsync(link, {}, true));
    }
    std::vector<std::string> LinkTexts()
    {
        std::vector<std::string> texts;
        for (const auto& link : Wait(links_->GetAllAsync()))
            texts.push_back(link.Text.value_or(""));
        // Sorted so that comparisons do not depend on the order in which the store returns the
        // links.
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    models::ServiceRecordK playlist_;
    // The second entry as it was after the first load; tests compare its key with what they find
    // after a reload.
    models::ChannelModel oldNews2_;
};

TEST_F(ReloadTest, KeepsTheMarksAndTheRecordAndDropsLinksToWhatIsGone)
{
    // The old body plus one entry in a group of its own, which makes 3 groups and 4 entries.
    const std::string newBody = std::string(kAttributePlaylist) +
                                "#EXTINF:-1 group-title=\"Sport\",Sport One\n"
                                "http://streams.test/sport1\n";
    server_.Set("/list.m3u", 200, newBody);
    // Without this step the record's new time would equal that of the first load, and the check on
    // it would prove nothing.
    clock_->Advance(base::TimeSpan::FromHours(1));

    const bool replaced = AddOrReload(playlist_).Loaded();

    EXPECT_TRUE(replaced);
    // The reload updates the playlist's record instead of adding a second one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RecordsD"), 1);
    const auto stored = Wait(playlists_->GetAsync(*playlist_.Id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Integer, kPlaylistModeReloaded);
    EXPECT_EQ(stored->Time, clock_->UtcNow());
    const auto entries = EntriesOf(playlist_);
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& entry : entries) {
        // Comparing two truth values checks both directions: the news2 entry has the mark, and the
        // other three do not. The next line does the same for the old key.
        EXPECT_EQ(entry.Flag, entry.Text3 == "http://streams.test/news2") << *entry.Text3;
        EXPECT_EQ(entry.Id == oldNews2_.Id, entry.Text3 == "http://streams.test/news2");
    }
    // Counted over the whole table, so rows left from the first load would show: 2 old and 3 new
    // groups would give 5.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Owners"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Memberships"), 4);
    // The entry kept its key, so its link stays; the link to the playlist gone is dropped.
    auto kept = std::vector<std::string>{
        *data::LocalStore10::LinkTextOf(oldNews2_.Id),
        models::CompositeReference::CreateTextReference("ServiceRecordK", playlist_.Text3)};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(LinkTexts(), kept);
    EXPECT_EQ(StatesOf(playlist_.Id).back(), 0);
}

// Entries are matched by stream address across a reload, not by title, group or position, and what
// refers to them by key follows that match.
TEST_F(ReloadTest, WhatTheUserFiledUnderAnEntryFollowsItsStreamAcrossAReload)
{
    const auto before = EntriesOf(playlist_);
    ASSERT_EQ(before.size(), 3u);
    const auto& removed = before[2];
    ASSERT_EQ(removed.Text3, "http://streams.test/show-1-2");
    // A recent (a stamped link) and a finished download for the entry that stays and for the
    // one that goes.
    for (const auto& entry : {oldNews2_, removed}) {
        models::LinkModel recent;
        recent.Stamp = clock_->UtcNow();
        recent.Text = *data::LocalStore10::LinkTextOf(entry.Id);
        Wait(linkWriter_->SaveAsync(recent, {}, true));
        // Text1 holds the entry's key here, which the join with Channels near the end relies on.
        // Two downloads go in, but only the survivor's key still finds an entry afterwards.
        database_->GetConnection().Execute(
            "INSERT INTO Downloads (Id, Text1, State) VALUES (?, ?, 3)",
            {data::ToSqlValue(base::Guid::NewGuid().ToString()),
             data::ToSqlValue(entry.Id->ToString())});
    }
    // News Two is renamed and moved behind a new entry, the show is gone; one stream twice.
    server_.Set("/list.m3u", 200,
                "#EXTM3U\n"
                "#EXTINF:-1 group-title=\"News\",News One HD\nhttp://streams.test/news1\n"
                "#EXTINF:-1 group-title=\"News\",Weather\nhttp://streams.test/weather\n"
                "#EXTINF:-1 group-title=\"Other\",News Two Renamed\nhttp://streams.test/news2\n"
                "#EXTINF:-1 group-title=\"Other\",News Two Again\nhttp://streams.test/news2\n");

    ASSERT_TRUE(AddOrReload(playlist_).Loaded());

    const auto after = EntriesOf(playlist_);
    ASSERT_EQ(after.size(), 4u);
    // Grouped by address because news2 now occurs twice; entries under one address keep the order
    // in which EntriesOf returned them.
    std::map<std::string, std::vector<models::ChannelModel>> byAddress;
    for (const auto& entry : after)
        byAddress[*entry.Text3].push_back(entry);
    // The title changed from "News One" to "News One HD", yet the address is the same and so is
    // the key.
    EXPECT_EQ(byAddress["http://streams.test/news1"][0].Id, before[0].Id);
    ASSERT_EQ(byAddress["http://streams.test/news2"].size(), 2u);
    const auto& survivor = byAddress["http://streams.test/news2"][0];
    EXPECT_EQ(survivor.Id, oldNews2_.Id) << "the first occurrence takes the old key";
    EXPECT_EQ(survivor.Text2, "News Two Renamed");
    EXPECT_TRUE(survivor.Flag) << "still a favourite";
    EXPECT_NE(byAddress["http://streams.test/news2"][1].Id, oldNews2_.Id);
    // A new stream must not inherit the key of the removed entry, or whatever was filed under that
    // key would point at the wrong stream.
    EXPECT_NE(byAddress["http://streams.test/weather"][0].Id, removed.Id);
    EXPECT_FALSE(Wait(entries_->GetAsync(*removed.Id)));
    // Links and recents of the survivor stay, those of the removed entry are purged.
    const auto survivorLink = *data::LocalStore10::LinkTextOf(oldNews2_.Id);
    const auto removedLink = *data::LocalStore10::LinkTextOf(removed.Id);
    const auto links = LinkTexts();
    // Two links: the plain one from SetUp and the recent saved above.
    EXPECT_EQ(std::count(links.begin(), links.end(), survivorLink), 2);
    EXPECT_EQ(std::count(links.begin(), links.end(), removedLink), 0);
    // The finished download is still filed under a stored entry's key.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Downloads d JOIN Channels c ON c.Id = d.Text1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Memberships"), 4);
}

TEST_F(ReloadTest, ThePlaylistsStateIsStoredAndReadAfterARestart)
{
    // The clock has not moved since SetUp, so this is the time of the first load.
    const auto firstLoad = clock_->UtcNow();
    clock_->Advance(base::TimeSpan::FromHours(1));
    server_.Set("/list.m3u", 404, "");
    ASSERT_FALSE(AddOrReload(playlist_).Loaded());
    EXPECT_EQ(StatesOf(playlist_.Id).back(), 1) << "the event is still raised";

    // A new stack over the same database file, as the next run builds it.
    Build();

    EXPECT_FALSE(repository_->GetState(*playlist_.Id)) << "this run set no state yet";
    const auto stored = Wait(repository_->GetStoredStateAsync(*playlist_.Id, {}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->State, PlaylistState::Failed);
    // With the first load at T, the failure falls at T+1h: Since says T+1h while LastUpdate stays
    // at T. After the good reload below, LastUpdate becomes T+2h.
    EXPECT_EQ(stored->Since, clock_->UtcNow());
    EXPECT_EQ(stored->LastUpdate, firstLoad) << "a failed reload keeps the last update";

    clock_->Advance(base::TimeSpan::FromHours(1));
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    ASSERT_TRUE(AddOrReload(playlist_).Loaded());
    const auto reloaded = Wait(repository_->GetStoredStateAsync(*playlist_.Id, {}));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->State, PlaylistState::Ready);
    EXPECT_EQ(reloaded->LastUpdate, clock_->UtcNow());
}

TEST_F(ReloadTest, AFailedReadLeavesContentMarksAndLinksUntouched)
{
    server_.Set("/list.m3u", 503, "");
    const auto linksBefore = LinkTexts();

    // Calls the coordinator directly and without a feedback argument, which is why no alert is
    // expected at the end although the read fails.
    const bool replaced = Wait(coordinator_->AddOrReloadAsync(playlist_, {})).Loaded();

    EXPECT_FALSE(replaced);
    const auto entries = EntriesOf(playlist_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Id, oldNews2_.Id);
    EXPECT_TRUE(entries[1].Flag);
    EXPECT_EQ(LinkTexts(), linksBefore);
    EXPECT_EQ(StatesOf(playlist_.Id).back(), 1);
    EXPECT_TRUE(dialogs_->CallsOf(Kind::Alert).empty());
}

// The old content is replaced as a whole or not at all: an error late in the swap must bring back
// the rows already deleted.
TEST_F(ReloadTest, AStoreFailureHalfWayLeavesContentMarksAndLinksUntouched)
{
    server_.Set("/list.m3u", 200,
                std::string(kAttributePlaylist) +
                    "#EXTINF:-1,Sport One\nhttp://streams.test/sport1\n");
    const auto linksBefore = LinkTexts();
    const auto recordBefore = Wait(playlists_->GetAsync(*playlist_.Id));
    // The clock moves so that a record written by the failed swap would differ in its time from
    // recordBefore.
    clock_->Advance(base::TimeSpan::FromHours(1));
    // The swap fails after the old rows are gone and the new groups and entries are written.
    database_->GetConnection().Execute("CREATE TRIGGER FailTheSwap BEFORE INSERT ON Memberships "
                                       "BEGIN SELECT RAISE(ABORT, 'injected store failure'); END");

    const auto outcome = AddOrReload(playlist_);

    EXPECT_FALSE(outcome.Loaded());
    EXPECT_EQ(outcome.Failure, PlaylistFailure::Storage);
    // The database's own message has to reach the outcome, which also proves that the trigger, and
    // not something earlier, stopped the load.
    EXPECT_NE(outcome.Reason.find("injected store failure"), std::string::npos) << outcome.Reason;
    const auto entries = EntriesOf(playlist_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Id, oldNews2_.Id);
    EXPECT_TRUE(entries[1].Flag);
    // The first load's numbers, 2 groups and 3 memberships, are back after the new rows were
    // undone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Owners"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Memberships"), 3);
    EXPECT_EQ(LinkTexts(), linksBefore);
    const auto stored = Wait(playlists_->GetAsync(*playlist_.Id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Time, recordBefore->Time) << "the record is written in the same swap";
    EXPECT_EQ(StatesOf(playlist_.Id).back(), 1);
    ASSERT_EQ(dialogs_->CallsOf(Kind::Alert).size(), 1u);
}

TEST_F(CoordinatorTest, APlaylistAddedByCodeIsNotReloaded)
{
    auto playlist = SavePlaylist(std::string(kCodePlaylistPrefix) + "ABC123");
    EXPECT_FALSE(AddOrReload(playlist).Loaded());
    // The same refusal without feedback: two calls are refused, but only the first one raises an
    // alert.
    EXPECT_FALSE(Wait(coordinator_->AddOrReloadAsync(playlist, {})).Loaded());
    const auto alerts = dialogs_->CallsOf(Kind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, "Cannot reload");
    // The refusal comes before any state is set, so the playlist does not appear as failed.
    EXPECT_TRUE(StatesOf(playlist.Id).empty());
}

TEST_F(CoordinatorTest, ImportFromATextAddsThePlaylistAndItsContent)
{
    server_.Set("/import.m3u", 200, kAttributePlaylist);

    Wait(coordinator_->ImportAsync(server_.Address("/import.m3u"), std::nullopt, {}));

    const auto all = Wait(playlists_->GetAllAsync());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Text3, server_.Address("/import.m3u"));
    // Unlike a reload, an import goes from 5 to 6 without passing 2.
    EXPECT_EQ(StatesOf(all[0].Id), (std::vector<int>{5, 6, 0}));
    EXPECT_EQ(EntriesOf(all[0]).size(), 3u);
    ASSERT_EQ(notifier_->Messages().size(), 1u);
    EXPECT_EQ(notifier_->Messages()[0].Body, "2 groups, 3 entries");
}

TEST_F(CoordinatorTest, AFailedImportEndsFailedAndTellsTheUser)
{
    server_.Set("/import.m3u", 404, "");
    Wait(coordinator_->ImportAsync(server_.Address("/import.m3u"), std::nullopt, {}));
    const auto all = Wait(playlists_->GetAllAsync());
    // The playlist's record is stored although its download failed, so the user still finds it in
    // the list.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(StatesOf(all[0].Id), (std::vector<int>{5, 1}));
    ASSERT_EQ(notifier_->Messages().size(), 1u);
    EXPECT_NE(notifier_->Messages()[0].Body.find("could not be imported"), std::string::npos);
}

TEST_F(CoordinatorTest, AnEmptyTextImportsNothing)
{
    Wait(coordinator_->ImportAsync("", std::nullopt, {}));
    EXPECT_TRUE(Wait(playlists_->GetAllAsync()).empty());
    EXPECT_TRUE(notifier_->Messages().empty());
    // Shows that the import ran and turned the empty text down, rather than not running at all.
    EXPECT_TRUE(loggers_->Contains("nothing to import"));
}

TEST_F(CoordinatorTest, AnImportThatFindsTheLockTakenTellsTheUser)
{
    Build(base::TimeSpan::FromMilliseconds(50));
    server_.Set("/slow.m3u", 200, kAttributePlaylist);
    // The server keeps this request open, so the first import stays in the middle of its download
    // and holds the lock.
    server_.Hold("/slow.m3u");
    auto first = coordinator_->ImportAsync(server_.Address("/slow.m3u"), std::nullopt, {});
    auto firstDone = std::make_shared<std::atomic<bool>>(false);
    // Started in the background, because waiting for it here would block the test before it could
    // try the second import.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         RunAndFlag(std::move(first), firstDone));
    // Once the request has arrived, the first import is under way; starting the second any earlier
    // could let it take the lock first.
    ASSERT_TRUE(WaitUntil([&] { return server_.Waiting() == 1; }));

    Wait(coordinator_->ImportAsync(server_.Address("/other.m3u"), std::nullopt, {}));

    auto messages = notifier_->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Body.find("Another playlist is being imported"), std::string::npos);
    server_.Release();
    // The first import must finish before the test ends, as it still uses the fixture's objects.
    // Its own notice joins the refusal, which makes 2.
    EXPECT_TRUE(WaitUntil([&] { return firstDone->load(); }));
    EXPECT_EQ(notifier_->Messages().size(), 2u);
}

TEST_F(CoordinatorTest, AMalformedPayloadIsLoggedAndDropped)
{
    // Each payload is wrong in its own way: no JSON, no object, a number instead of a text, no
    // "playlist" key, and an empty text.
    for (const char* payload :
         {"not json", "[1, 2]", "{\"playlist\": 7}", "{\"other\": \"x\"}", "{\"playlist\": \"\"}"})
        payloadTrigger_->Submit(payload);
    EXPECT_NO_THROW(Wait(payloadTrigger_->CheckAsync({})));
    EXPECT_TRUE(loggers_->Contains("not JSON"));
    EXPECT_TRUE(notifier_->Messages().empty());
}

TEST_F(CoordinatorTest, ATriggerTextImportsAKnownPlaylist)
{
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto playlist = SavePlaylist(server_.Address("/list.m3u"), "Known");
    textTrigger_->Submit(server_.Address("/list.m3u"));
    // No stored playlist has this address, so it must add no notice to the two expected for
    // "Known".
    textTrigger_->Submit("http://unknown.test/list.m3u");

    // The check may return before the import it started has ended, so the test goes on to wait for
    // the notices.
    Wait(textTrigger_->CheckAsync({}));
    // The import's last step is its notice; the entries are stored before it.
    ASSERT_TRUE(WaitUntil([&] { return notifier_->Messages().size() >= 2; }));

    const auto messages = notifier_->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Body, "Updating playlist \"Known\"");
    EXPECT_EQ(messages[1].Body, "2 groups, 3 entries");
    EXPECT_EQ(EntriesOf(playlist).size(), 3u);
}

} // namespace
} // namespace tavlo::app::testing
