/*
 * Checks how picked files are copied into an import folder: the names of the copies, the paths
 * reported to the callback and the alerts for failures. Chooser keeps the picker it is given
 * instead of showing it, so a test first runs ImportDocumentsAsync and then plays the user by
 * calling Pick, Fail or Cancel on that picker. The callback's result and the collected alerts are
 * read afterwards. Picked files and copies live in separate subfolders of one temporary directory.
 */
#include "core/deviceservices/DocumentImportService.h"

#include "platform/async/SyncWait.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::deviceservices {
namespace {

class Types : public DocumentTypesSource {
public:
    std::vector<std::string> GetDocumentTypes() const override { return {"audio/x-mpegurl"}; }
};

class Folder : public ImportFolderSource {
public:
    explicit Folder(std::filesystem::path path) : path_(std::move(path)) {}
    std::string GetImportFolder() const override { return path_.string(); }

private:
    std::filesystem::path path_;
};

class Alerts : public AlertPresenter {
public:
    void Alert(std::string message) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

// Each Present replaces the kept picker, so `presented` belongs to the latest import. A test that
// needs an earlier one must hold its own pointer.
class Chooser : public device::IDocumentChooser {
public:
    void Present(std::shared_ptr<device::DocumentPicker> picker) override
    {
        presented = std::move(picker);
    }
    std::shared_ptr<device::DocumentPicker> presented;
};

class DocumentImportServiceTest : public ::testing::Test {
protected:
    // The order matters: imports is derived from dir, and the service takes imports, alerts and
    // chooser. The last two are shared with it so that tests can see what it did.
    tavlo::testing::TempDir dir;
    std::filesystem::path imports = dir / "imports";
    std::shared_ptr<Alerts> alerts = std::make_shared<Alerts>();
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    DocumentImportService service{std::make_shared<Types>(), std::make_shared<Folder>(imports),
                                  alerts, chooser};

    void SetUp() override
    {
        // CopyToImportFolder fails when the folder is missing, as a test below expects, so it must
        // exist before any copy.
        std::filesystem::create_directories(imports);
        std::filesystem::create_directories(dir / "picked");
    }
    // Writes a file for the user to pick and returns its path. The temporary stream closes at the
    // end of its statement, so the content is complete before the service reads it.
    std::filesystem::path Picked(const std::string& name, const std::string& content = "#EXTM3U")
    {
        auto path = dir / "picked" / name;
        std::ofstream(path) << content;
        return path;
    }
    std::string Name(const std::optional<std::string>& path)
    {
        return path ? std::filesystem::path(*path).filename().string() : "(none)";
    }
};

TEST_F(DocumentImportServiceTest, CopiesTakeTheFirstFreeName)
{
    // The number starts at 0 and goes before the last full stop: "a.b.c" is followed by "a.b0.c".
    // A name without a full stop gets it at the end, with no stop added.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"list.m3u", {"list.m3u", "list0.m3u", "list1.m3u"}},
        {"README", {"README", "README0", "README1"}},
        {"a.b.c", {"a.b.c", "a.b0.c", "a.b1.c"}},
    };
    for (const auto& [name, expected] : cases) {
        const auto picked = Picked(name, "content of " + name);
        for (const auto& want : expected) {
            // The same source is copied three times and earlier copies stay, so each round finds
            // one more name taken.
            const auto copy = service.CopyToImportFolder(picked);
            EXPECT_EQ(Name(copy), want);
            // Guards the dereference below; a failed copy has already been shown as "(none)" by
            // the check above.
            ASSERT_TRUE(copy.has_value());
            std::ifstream in(*copy);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "content of " + name);
        }
    }
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(DocumentImportServiceTest, NamesSplitAtTheLastFullStop)
{
    using Split = std::pair<std::string, std::string>;
    EXPECT_EQ(DocumentImportService::SplitName("a.b.c"), Split("a.b", "c"));
    EXPECT_EQ(DocumentImportService::SplitName("README"), Split("README", ""));
    // The only full stop is the first character, so the part before it is empty and the rest
    // counts as the extension.
    EXPECT_EQ(DocumentImportService::SplitName(".hidden"), Split("", "hidden"));
}

TEST_F(DocumentImportServiceTest, SeveralPickedFilesReportTheCopiesAndOneAlertPerFailure)
{
    std::optional<std::vector<std::string>> reported;
    // Returns once the picker has been presented, without waiting for a choice. That is why
    // nothing has been reported until Pick is called.
    async::SyncWait(service.ImportDocumentsAsync([&](auto paths) { reported = paths; }));
    ASSERT_TRUE(chooser->presented);
    EXPECT_TRUE(chooser->presented->AllowsMultipleSelection());
    EXPECT_EQ(chooser->presented->DocumentTypes(), std::vector<std::string>{"audio/x-mpegurl"});
    EXPECT_FALSE(reported.has_value());

    // The missing file in the middle must not stop the third from being copied: three picks give
    // two paths, in picking order, and one alert.
    chooser->presented->Pick({Picked("one.m3u"), dir / "picked" / "missing.m3u", Picked("two")});
    ASSERT_TRUE(reported.has_value());
    ASSERT_EQ(reported->size(), 2u);
    EXPECT_EQ(Name((*reported)[0]), "one.m3u");
    EXPECT_EQ(Name((*reported)[1]), "two");
    EXPECT_EQ(alerts->messages,
              std::vector<std::string>{DocumentImportService::kCopyFailedMessage});
}

TEST_F(DocumentImportServiceTest, OnePickedFileIsReportedOnlyWhenCopied)
{
    int calls = 0;
    // Starts a new import on each call, with a callback that only counts, and returns the picker
    // presented for it.
    auto picker = [&] {
        async::SyncWait(service.ImportDocumentsAsync([&](auto) { ++calls; }));
        auto presented = chooser->presented;
        // The service asks for multiple selection, so the single case is reached by switching the
        // picker over before anything is chosen.
        presented->SetAllowsMultipleSelection(false);
        return presented;
    };
    // With a single choice a failed copy gives an alert and no callback at all, not a callback
    // with an empty result.
    picker()->Pick({dir / "picked" / "missing"});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(alerts->messages.size(), 1u);
    picker()->Pick({Picked("one.m3u")});
    EXPECT_EQ(calls, 1);
    picker()->Cancel();
    EXPECT_EQ(calls, 1);
}

// A folder source whose folder cannot be made.
class UnmakeableFolder : public ImportFolderSource {
public:
    std::string GetImportFolder() const override
    {
        throw std::filesystem::filesystem_error(
            "cannot make the folder", std::make_error_code(std::errc::read_only_file_system));
    }
};

TEST_F(DocumentImportServiceTest, UnusableImportFolderFailsWithAnAlert)
{
    // Both services here share the fixture's alerts, so the count runs on from 1 to 2. This one
    // gets a path whose parents do not exist.
    DocumentImportService broken(std::make_shared<Types>(),
                                 std::make_shared<Folder>(dir / "no" / "such" / "folder"), alerts,
                                 chooser);
    EXPECT_FALSE(broken.CopyToImportFolder(Picked("x.m3u")).has_value());
    EXPECT_EQ(alerts->messages.size(), 1u);
    DocumentImportService unmakeable(std::make_shared<Types>(),
                                     std::make_shared<UnmakeableFolder>(), alerts, chooser);
    // Here the folder source itself throws. The exception must be turned into an empty result and
    // an alert, not reach the caller.
    EXPECT_FALSE(unmakeable.CopyToImportFolder(Picked("y.m3u")).has_value());
    EXPECT_EQ(alerts->messages.size(), 2u);
}

TEST_F(DocumentImportServiceTest, AChoiceTheChooserCannotHandOverIsToldOnceAndCancelTellsNothing)
{
    int calls = 0;
    async::SyncWait(service.ImportDocumentsAsync([&](auto) { ++calls; }));
    chooser->presented->Fail();
    // A repeated failure of the same picker must stay silent: the comparison below allows exactly
    // one message.
    chooser->presented->Fail();
    EXPECT_EQ(alerts->messages,
              std::vector<std::string>{DocumentImportService::kCopyFailedMessage});
    // The second import gets a fresh picker. Its cancel adds nothing, so the one alert counted
    // below is still that of the failure.
    async::SyncWait(service.ImportDocumentsAsync([&](auto) { ++calls; }));
    chooser->presented->Cancel();
    EXPECT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace tavlo::deviceservices
