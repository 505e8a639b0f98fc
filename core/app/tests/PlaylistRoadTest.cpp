/*
 * Takes playlists from a local file or the test server through the coordinator and checks both the
 * outcome and the rows in the database. Most failure tests follow one pattern: load a good
 * playlist, put bad input at the same address, load again and compare the entries before and
 * after. Failed first adds are checked against empty tables instead. The other tests cover how
 * addresses are matched, the size limit, streamed downloads, and the reading step by itself
 * without any storing.
 */
#include "CoordinatorFixture.h"

#include "core/app/playlists/LocalPlaylistFile.h"
#include "core/models/ContentKind.h"
#include "testing/TempDir.h"

#include <sys/stat.h>

#include <fstream>

namespace tavlo::app::testing {
namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class PlaylistRoadTest : public CoordinatorTest {
protected:
    // Sets no key, so the coordinator gets it as a playlist not yet stored. Reloads pass the
    // record from an earlier outcome instead.
    models::ServiceRecordK NewPlaylist(const std::string& address)
    {
        models::ServiceRecordK playlist;
        playlist.Text1 = "Road"; // the playlist's name
        playlist.Text3 = address;
        return playlist;
    }
    // Counts the rows of all playlists together, so a leftover from a failed load shows up
    // whichever playlist it belongs to.
    std::int64_t StoredPlaylists() { return Count("SELECT COUNT(*) FROM RecordsD"); }
    std::int64_t StoredEntries() { return Count("SELECT COUNT(*) FROM Channels"); }
    std::int64_t StoredGroups() { return Count("SELECT COUNT(*) FROM Owners"); }

    tavlo::testing::TempDir files_;
};

// Bytes that yield no entry at all: each is a failed load with the parse report's reason, and
// a reload with them keeps the previous content.
struct NoEntryCase {
    const char* Name;
    std::string Body;
    // Only the beginning of the expected reason; what follows it is left open.
    const char* Reason;
    PlaylistFailure Failure;
};

// The fixed start value gives the same bytes on every run. The unsigned 32-bit state wraps around
// by design: the first step turns 12345 into 3554416254, whose top byte is 0xD3. The top byte is
// used because the low bits of such a generator repeat after a short period.
std::string RandomBytes()
{
    std::string bytes;
    std::uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

std::string Utf16(std::string_view text)
{
    // A little-endian byte order mark, then a zero byte after each character, which is right for
    // ASCII text only. "#E" becomes 23 00 45 00, so no tag of the playlist is found as consecutive
    // bytes.
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

class NoEntryTest : public PlaylistRoadTest, public ::testing::WithParamInterface<NoEntryCase> {};

TEST_P(NoEntryTest, IsAFailedLoadThatKeepsThePreviousContent)
{
    const auto& c = GetParam();
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto first =
        Wait(coordinator_->AddOrReloadAsync(NewPlaylist(server_.Address("/list.m3u")), {}));
    ASSERT_TRUE(first.Loaded());
    // Marks every entry, so that entries deleted and stored afresh without their marks would be
    // noticed below.
    database_->GetConnection().Execute("UPDATE Channels SET Flag = 1");
    const auto before = EntriesOf(first.Playlist);
    // The same useless bytes go to the address already loaded and to one never seen, which tests a
    // reload and a first add with one body.
    server_.Set("/list.m3u", 200, c.Body);
    server_.Set("/new.m3u", 200, c.Body);

    const auto reload = AddOrReload(first.Playlist);
    const auto added =
        Wait(coordinator_->AddOrReloadAsync(NewPlaylist(server_.Address("/new.m3u")), {}));

    for (const auto* outcome : {&reload, &added}) {
        EXPECT_FALSE(outcome->Loaded());
        EXPECT_EQ(outcome->State, PlaylistState::Failed);
        EXPECT_EQ(outcome->EntryCount, 0u);
        // rfind with position 0 matches only at the very start, so this is a test for a prefix.
        EXPECT_EQ(outcome->Reason.rfind(c.Reason, 0), 0u) << outcome->Reason;
        EXPECT_EQ(outcome->Failure, c.Failure);
    }
    EXPECT_EQ(StatesOf(first.Playlist.Id).back(), static_cast<int>(PlaylistState::Failed));
    const auto after = EntriesOf(first.Playlist);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Equal keys in equal order show that the old rows were left alone, not replaced by rows
        // of the same content.
        EXPECT_EQ(after[i].Id, before[i].Id);
        EXPECT_TRUE(after[i].Flag);
    }
    EXPECT_EQ(StoredPlaylists(), 1);
    EXPECT_TRUE(notifier_->Messages().size() == 1u) << "only the first load is announced";
    // Two loads failed, yet exactly one alert is expected.
    ASSERT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert).size(), 1u);
}

// Random bytes, UTF-16 and HTML are read as text in which no entry is found, while blank lines
// alone are refused as not being a playlist. The last argument makes Name part of the test's name,
// so GoogleTest needs each one to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoEntryTest,
    ::testing::Values(
        NoEntryCase{"RandomBytes", RandomBytes(), "no entries found: ", PlaylistFailure::NoEntries},
        NoEntryCase{"Utf16", Utf16(kAttributePlaylist),
                    "no entries found: ", PlaylistFailure::NoEntries},
        NoEntryCase{"HtmlErrorPage",
                    "<!DOCTYPE html>\n<html>\n<head><title>502 Bad Gateway</title></head>\n"
                    "<body><h1>Bad Gateway</h1></body>\n</html>\n",
                    "no entries found: ", PlaylistFailure::NoEntries},
        NoEntryCase{"BlankLines", "\n\n \n", "not a playlist", PlaylistFailure::NotAPlaylist}),
    [](const auto& info) { return std::string(info.param.Name); });

// A first add that fails stores nothing: no playlist row, no group, no entry.
struct FailedAddCase {
    const char* Name;
    // Makes the input in the folder and answers its address.
    std::function<std::string(const std::filesystem::path&)> Make;
    PlaylistFailure Failure;
};

class FailedAddTest : public PlaylistRoadTest,
                      public ::testing::WithParamInterface<FailedAddCase> {};

TEST_P(FailedAddTest, StoresNothing)
{
    const auto& c = GetParam();
    // The input is made only now, inside this test's own folder. The case list is built before any
    // fixture exists and can hold no finished path.
    const auto address = c.Make(files_.Path());

    const auto outcome = AddOrReload(NewPlaylist(address));

    EXPECT_FALSE(outcome.Loaded());
    EXPECT_EQ(outcome.Failure, c.Failure);
    // The wording is left open here; only the kind of failure is fixed by the case.
    EXPECT_FALSE(outcome.Reason.empty());
    EXPECT_EQ(StoredPlaylists(), 0);
    EXPECT_EQ(StoredGroups(), 0);
    EXPECT_EQ(StoredEntries(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PlaylistStates"), 0)
        << "no state of a playlist not stored";
    EXPECT_EQ(outcome.State, PlaylistState::Failed);
    EXPECT_FALSE(outcome.Playlist.Id) << "a playlist that was not stored has no key";
    const auto alerts = dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0].Message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAddTest,
    ::testing::Values(FailedAddCase{"MissingFile",
                                    [](const std::filesystem::path& folder) {
                                        // The path is returned without creating anything there.
                                        return (folder / "missing.m3u").string();
                                    },
                                    PlaylistFailure::Fetch},
                      FailedAddCase{"Folder",
                                    [](const std::filesystem::path& folder) {
                                        // The folder has the name of a playlist, so the ending of
                                        // the name alone must not decide that it can be read.
                                        std::filesystem::create_directory(folder / "list.m3u");
                                        return (folder / "list.m3u").string();
                                    },
                                    PlaylistFailure::Fetch},
                      FailedAddCase{"Fifo",
                                    [](const std::filesystem::path& folder) {
                                        // Opening a FIFO for reading normally blocks until a
                                        // writer appears, and none ever does here. The load
                                        // therefore has to fail without waiting on it.
                                        const auto path = folder / "fifo.m3u";
                                        ::mkfifo(path.c_str(), 0600);
                                        return path.string();
                                    },
                                    PlaylistFailure::Fetch},
                      FailedAddCase{"EmptyFile",
                                    [](const std::filesystem::path& folder) {
                                        // This file can be read without trouble, so the failure
                                        // concerns its content and is not a fetch failure.
                                        WriteFile(folder / "empty.m3u", "");
                                        return (folder / "empty.m3u").string();
                                    },
                                    PlaylistFailure::NotAPlaylist},
                      // A file that opens but whose read fails, whoever runs the test.
                      FailedAddCase{"UnreadableFile",
                                    [](const std::filesystem::path&) {
                                        // On Linux the first page of a process is normally not
                                        // mapped, so reading from the start of this file gives an
                                        // error although it could be opened.
                                        return std::string("/proc/self/mem");
                                    },
                                    PlaylistFailure::Fetch}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlaylistRoadTest, OneFileInSeveralSpellingsIsOnePlaylist)
{
    std::filesystem::create_directory(files_ / "data");
    WriteFile(files_ / "data" / "pl.m3u", kAttributePlaylist);
    const auto root = files_.Path().string();
    for (const auto& spelling : {root + "/data/pl.m3u", root + "/data/../data/pl.m3u",
                                 root + "/./data//pl.m3u", "file://" + root + "/data/pl.m3u"}) {
        SCOPED_TRACE(spelling);
        const auto outcome = Wait(coordinator_->AddOrReloadAsync(NewPlaylist(spelling), {}));
        EXPECT_TRUE(outcome.Loaded()) << outcome.Reason;
        // Each outcome must carry the normal form of the plain path, whichever spelling was passed
        // in.
        EXPECT_EQ(outcome.Playlist.Text3, NormalPlaylistAddress(root + "/data/pl.m3u"));
    }
    EXPECT_EQ(StoredPlaylists(), 1);
    // Four loads of three entries would leave twelve rows if a later load added to the content
    // instead of replacing it.
    EXPECT_EQ(StoredEntries(), 3);
}

TEST_F(PlaylistRoadTest, AFileNameWithPercentSignsIsReadAsWritten)
{
    const std::string other = "#EXTM3U\n#EXTINF:-1,Wrong file\nhttp://streams.test/wrong\n";
    for (const auto& [name, decoded] :
         {std::pair{"a%41.m3u", "aA.m3u"}, std::pair{"pl%20x.m3u", "pl x.m3u"}}) {
        SCOPED_TRACE(name);
        WriteFile(files_ / name, kAttributePlaylist);
        // The decoy has the name that percent-decoding would give: "%41" stands for "A", so
        // "a%41.m3u" would turn into "aA.m3u". With the decoy in place, a wrongly decoded name
        // loads the wrong content instead of just failing to open.
        WriteFile(files_ / decoded, other);

        const auto outcome =
            Wait(coordinator_->AddOrReloadAsync(NewPlaylist((files_ / name).string()), {}));

        ASSERT_TRUE(outcome.Loaded()) << outcome.Reason;
        // The decoy has one entry, so three prove that the file was taken by its literal name.
        EXPECT_EQ(outcome.EntryCount, 3u);
        EXPECT_EQ(EntriesOf(outcome.Playlist)[0].Text3, "http://streams.test/news1");
    }
}

TEST_F(PlaylistRoadTest, AnInputAboveTheLimitIsRefusedBeforeItIsRead)
{
    // Sets up the coordinator anew with a limit of 64 bytes, which the sample playlist exceeds.
    // This has to come before the loads, which go through the new coordinator.
    Build(kImportLockTimeout, 64);
    WriteFile(files_ / "big.m3u", kAttributePlaylist);
    server_.Set("/big.m3u", 200, kAttributePlaylist);

    for (const auto& address : {(files_ / "big.m3u").string(), server_.Address("/big.m3u")}) {
        SCOPED_TRACE(address);
        const auto outcome = Wait(coordinator_->AddOrReloadAsync(NewPlaylist(address), {}));
        EXPECT_EQ(outcome.Failure, PlaylistFailure::TooLarge);
        // The file and the download must name the limit in the same words.
        EXPECT_NE(outcome.Reason.find("more than the limit of 64 bytes"), std::string::npos)
            << outcome.Reason;
    }
    EXPECT_EQ(StoredPlaylists(), 0);
}

// A generated playlist of `count` entries over four groups.
std::string ManyEntries(int count)
{
    // The remainder picks the group, so entry 5 goes to "Group 1" and neighbouring entries are
    // always in different groups. A reader therefore has to return to groups it has already begun.
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < count; ++i)
        text += "#EXTINF:-1 tvg-id=\"c" + std::to_string(i) + "\" group-title=\"Group " +
                std::to_string(i % 4) + "\",Channel " + std::to_string(i) +
                "\nhttp://streams.test/live/" + std::to_string(i) + "\n";
    return text;
}

TEST_F(PlaylistRoadTest, ADownloadReadAsItArrivesStoresWhatTheSameFileStores)
{
    const auto body = ManyEntries(12000);
    WriteFile(files_ / "many.m3u", body);
    // Pieces of odd sizes, so that lines and attributes are cut anywhere.
    server_.SetStreamed("/many.m3u", body, 1499);

    // The two addresses differ, so this makes two stored playlists whose entries can be compared
    // side by side.
    const auto fromFile =
        Wait(coordinator_->AddOrReloadAsync(NewPlaylist((files_ / "many.m3u").string()), {}));
    const auto fromServer =
        Wait(coordinator_->AddOrReloadAsync(NewPlaylist(server_.Address("/many.m3u")), {}));

    ASSERT_TRUE(fromFile.Loaded()) << fromFile.Reason;
    ASSERT_TRUE(fromServer.Loaded()) << fromServer.Reason;
    EXPECT_EQ(fromServer.GroupCount, 4u);
    EXPECT_EQ(fromServer.EntryCount, 12000u);
    const auto fileEntries = EntriesOf(fromFile.Playlist);
    const auto served = EntriesOf(fromServer.Playlist);
    ASSERT_EQ(served.size(), fileEntries.size());
    // The sizes are compared in full, the entries only by sample: every 97th, which makes 124 of
    // the 12,000.
    for (std::size_t i = 0; i < served.size(); i += 97) {
        SCOPED_TRACE(i);
        EXPECT_EQ(served[i].Text1, fileEntries[i].Text1);
        EXPECT_EQ(served[i].Text3, fileEntries[i].Text3);
    }
}

// A download that fails part-way, or grows beyond the limit without announcing its length,
// is a failed reload: nothing of it is stored and the previous content stays.
struct BrokenDownloadCase {
    const char* Name;
    // Without a value the whole body is sent, and the load has to fail for another reason, here
    // the limit.
    std::optional<std::size_t> CutAt;
    std::uint64_t Limit;
    PlaylistFailure Failure;
    // Searched for anywhere in the outcome's reason, not only at its start.
    const char* Reason;
};

class BrokenDownloadTest : public PlaylistRoadTest,
                           public ::testing::WithParamInterface<BrokenDownloadCase> {};

TEST_P(BrokenDownloadTest, KeepsThePreviousContent)
{
    const auto& c = GetParam();
    // The limit applies to the first, good load as well, so it must leave room for the small
    // sample playlist.
    Build(kImportLockTimeout, c.Limit);
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto first =
        Wait(coordinator_->AddOrReloadAsync(NewPlaylist(server_.Address("/list.m3u")), {}));
    ASSERT_TRUE(first.Loaded()) << first.Reason;
    const auto before = EntriesOf(first.Playlist);

    // Replaces the small playlist at the same address, so the reload below asks for the address
    // that worked before.
    server_.SetStreamed("/list.m3u", ManyEntries(20000), 4096, c.CutAt);
    const auto reload = Wait(coordinator_->AddOrReloadAsync(first.Playlist, {}));

    EXPECT_FALSE(reload.Loaded());
    EXPECT_EQ(reload.Failure, c.Failure);
    EXPECT_NE(reload.Reason.find(c.Reason), std::string::npos) << reload.Reason;
    const auto after = EntriesOf(first.Playlist);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Text3, before[i].Text3);
        // The keys are compared besides the addresses, because a delete followed by a fresh insert
        // could restore the addresses but not the rows.
        EXPECT_EQ(after[i].Id, before[i].Id);
    }
    // What was written beside the stored content while it was read is gone too.
    EXPECT_EQ(database_->GetConnection().Scalar("SELECT COUNT(*) FROM temp.ChannelsStaging"), 0);
}

// The 20,000 entries come to about 1.8 million bytes. Both cuts therefore fall inside the body,
// and the limit of 100,000 bytes is passed after roughly the first 1,100 entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDownloadTest,
    ::testing::Values(BrokenDownloadCase{"ConnectionClosedHalfWay", 300000, kMaxPlaylistBytes,
                                         PlaylistFailure::Fetch, "closed the connection before"},
                      // About 14,000 of the 20,000 entries arrive: several parts are written
                      // beside the stored content before the connection breaks.
                      BrokenDownloadCase{"ConnectionClosedAfterPartsWereWritten", 1500000,
                                         kMaxPlaylistBytes, PlaylistFailure::Fetch,
                                         "closed the connection before"},
                      BrokenDownloadCase{"GrowsBeyondTheLimit", std::nullopt, 100000,
                                         PlaylistFailure::TooLarge,
                                         "more than the limit of 100000 bytes"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlaylistRoadTest, TheReadingStepDecidesTitlesAndKindsBeforeAnythingIsStored)
{
    // Calls the reader directly, so what is checked below comes from the reading alone and no row
    // is involved.
    const auto reading = reader_->Read("#EXTM3U\n"
                                       "#EXTINF:-1 group-title=\"TV\",News\n"
                                       "http://streams.test/live/news\n"
                                       "#EXTINF:-1 group-title=\"Films\",A Film\n"
                                       "http://streams.test/movie/film.mp4\n"
                                       "#EXTINF:-1 group-title=\"Shows\",Mystery Show S01E02\n"
                                       "http://streams.test/series/show-1-2.mkv\n");

    // The reason is dereferenced only when the assertion fails, and so only when there is one.
    ASSERT_FALSE(reading.Failure) << *reading.Failure;
    EXPECT_TRUE(reading.Recognised);
    ASSERT_EQ(reading.Groups.size(), 3u);
    EXPECT_EQ(reading.EntryCount, 3u);
    // Each entry has a group title of its own, so every group holds exactly one entry, in the
    // order of the text.
    const auto& live = reading.Groups[0].Entries->at(0);
    const auto& film = reading.Groups[1].Entries->at(0);
    const auto& episode = reading.Groups[2].Entries->at(0);
    EXPECT_EQ(live.OptionalInteger3, models::ToInt(models::ContentKind::Live));
    EXPECT_EQ(film.OptionalInteger3, models::ToInt(models::ContentKind::Film));
    EXPECT_EQ(episode.OptionalInteger3, models::ToInt(models::ContentKind::Series));
    // The episode mark "S01E02" is cut off, which leaves the name that the episodes of one show
    // have in common.
    EXPECT_EQ(episode.Text2, "Mystery Show");
}

} // namespace
} // namespace tavlo::app::testing
