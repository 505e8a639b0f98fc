/*
 * Checks how a playlist file chosen by the user becomes a playlist: the file is copied into the
 * import folder and a playlist pointing at the copy is saved. Choose shows the picker through
 * HeldChooser, answers it and lets the main thread finish the adding. The files are real ones in a
 * temporary folder, and the fake store opens the copy to decide whether it is a playlist. Failures
 * show in three places the tests compare: the saved records, the files left in the import folder
 * and the alerts.
 */
#include "core/viewmodels/screens/PlaylistFileImport.h"

#include "core/deviceservices/DocumentImportService.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace tavlo::viewmodels {
namespace {

namespace fs = std::filesystem;

// Stores what it is given, except content that is no playlist (a file holding "garbage").
class FileFormStore : public IPlaylistFormStore {
public:
    async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                          async::CancellationToken,
                                                          bool readContent) override
    {
        // A record without an address opens an empty path. The read then fails, first stays empty,
        // and the record is refused when its content is to be read.
        std::ifstream file(models::PlaylistAddress(playlist).value_or(""));
        std::string first;
        std::getline(file, first);
        // The whole first line must equal the header. The import answers this error by removing
        // its copy, which the second test checks.
        if (readContent && first != "#EXTM3U")
            throw PlaylistNotLoadedError("The file holds no playlist");
        saved.push_back(playlist);
        co_return playlist;
    }
    async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                    async::CancellationToken) override
    {
        co_return playlist;
    }
    std::vector<models::PlaylistRecord> saved;
};

class PlaylistTypes : public deviceservices::DocumentTypesSource {
public:
    std::vector<std::string> GetDocumentTypes() const override { return {"*.m3u"}; }
};

class ImportsIn : public deviceservices::ImportFolderSource {
public:
    explicit ImportsIn(fs::path folder) : folder_(std::move(folder)) {}
    std::string GetImportFolder() const override { return folder_.string(); }

private:
    fs::path folder_;
};

class NoAlerts : public deviceservices::AlertPresenter {
public:
    void Alert(std::string message) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

// Keeps the picker the import shows, for the test to answer.
class HeldChooser : public device::IDocumentChooser {
public:
    // Only keeps the picker and returns, so showing it does not wait for an answer.
    void Present(std::shared_ptr<device::DocumentPicker> picker) override
    {
        shown = std::move(picker);
    }
    std::shared_ptr<device::DocumentPicker> shown;
};

class PlaylistFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "imports");
        // Begins with the header line that the store looks for, while garbage.m3u does not. The
        // second test also names missing.m3u, which is deliberately not created.
        std::ofstream(dir / "Evening.m3u") << "#EXTM3U\n#EXTINF:-1,One\nhttp://x/1.ts\n";
        std::ofstream(dir / "garbage.m3u") << "garbage\n";
    }
    // Shows the chooser and answers it with `chosen`, then runs the adding.
    void Choose(std::vector<fs::path> chosen)
    {
        // Completes once the picker is shown, not once a file is chosen. The adding starts with
        // Pick, so the main thread has to be run afterwards before the results can be checked.
        async::SyncWait(files.ChooseAndAddAsync());
        ASSERT_TRUE(chooser->shown);
        if (chosen.empty())
            chooser->shown->Cancel();
        else
            chooser->shown->Pick(std::move(chosen));
        tavlo::testing::RunMainUntilIdle();
    }
    std::vector<std::string> Imported() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "imports"))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to make comparison
        // possible.
        std::sort(names.begin(), names.end());
        return names;
    }

    tavlo::testing::TempDir dir;
    std::shared_ptr<FileFormStore> store = std::make_shared<FileFormStore>();
    std::shared_ptr<HeldChooser> chooser = std::make_shared<HeldChooser>();
    std::shared_ptr<NoAlerts> alerts = std::make_shared<NoAlerts>();
    // Declared last because its initialiser uses the folder, store, chooser and alerts above. The
    // tests look into the same store and alerts objects that the import was given.
    PlaylistFileImport files{std::make_shared<deviceservices::DocumentImportService>(
                                 std::make_shared<PlaylistTypes>(),
                                 std::make_shared<ImportsIn>(dir / "imports"), alerts, chooser),
                             store, std::make_shared<base::RecordingLoggerFactory>()};
};

TEST_F(PlaylistFileImportTest, AChosenFileIsAddedAsACopyNamedAfterIt)
{
    Choose({dir / "Evening.m3u"});
    ASSERT_EQ(store->saved.size(), 1u);
    const auto& playlist = store->saved.front();
    EXPECT_EQ(models::PlaylistName(playlist), "Evening");
    // The playlist points at the copy in the import folder and not at the chosen file, which stays
    // where it was.
    EXPECT_EQ(models::PlaylistAddress(playlist), (dir / "imports" / "Evening.m3u").string());
    EXPECT_EQ(models::PlaylistMode(playlist), models::kPlaylistModeAdded);
    EXPECT_TRUE(fs::exists(dir / "Evening.m3u"));

    // The same file again is a second playlist beside the first, under a free name.
    Choose({dir / "Evening.m3u"});
    ASSERT_EQ(store->saved.size(), 2u);
    // Evening.m3u is taken in the import folder, so the second copy becomes Evening0.m3u. The
    // playlist name follows the name of the copy, hence "Evening0".
    EXPECT_EQ(models::PlaylistName(store->saved.back()), "Evening0");
    EXPECT_EQ(Imported(), (std::vector<std::string>{"Evening.m3u", "Evening0.m3u"}));
}

TEST_F(PlaylistFileImportTest, NoPlaylistLeavesNoCopyAndCancelChangesNothing)
{
    // Three outcomes in one choice: garbage.m3u is refused by the store and its copy removed,
    // Evening.m3u is added, and missing.m3u causes the single alert. Evening.m3u stands between
    // the two bad files, so one failure must not end the rest.
    Choose({dir / "garbage.m3u", dir / "Evening.m3u", dir / "missing.m3u"});
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(models::PlaylistName(store->saved.front()), "Evening");
    EXPECT_EQ(Imported(), std::vector<std::string>{"Evening.m3u"});
    EXPECT_EQ(alerts->messages.size(), 1u) << "the missing file is told";

    // An empty list makes Choose cancel the picker. The counts stay at one, the values left by the
    // first choice.
    Choose({});
    EXPECT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(alerts->messages.size(), 1u);
}

} // namespace
} // namespace tavlo::viewmodels
