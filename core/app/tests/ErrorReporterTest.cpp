#include "core/app/diagnostics/ErrorReporter.h"
#include "core/app/diagnostics/CrashReportStore.h"

#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace tavlo::app {
namespace {

constexpr const char* kSecretAddress = "http://user:secret@127.0.0.1/live/user/secret/1.ts";

std::string Text(const ErrorAttachment& attachment)
{
    return std::string(attachment.Content.begin(), attachment.Content.end());
}

class FakeExporter : public IDiagnosticsExporter {
public:
    async::Task<std::string> ExportAsync() override
    {
        if (fail)
            throw std::runtime_error("export failed");
        co_return content;
    }
    std::string content = "settings export";
    bool fail = false;
};

class FixedFolder : public IExportFolderSource {
public:
    explicit FixedFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path ExportFolder() override { return folder_; }

private:
    std::filesystem::path folder_;
};

class FixedPaths : public IStoredPathSource {
public:
    std::optional<std::filesystem::path> GetStoredPath(const std::string& key) override
    {
        keys.push_back(key);
        return path;
    }
    std::optional<std::filesystem::path> path;
    std::vector<std::string> keys;
};

class RecordingReporter : public ICrashReporter {
public:
    void TrackError(std::exception_ptr error,
                    std::optional<std::map<std::string, std::string>> properties,
                    std::vector<ErrorAttachment> attachments) override
    {
        ++reports;
        lastError = error;
        lastProperties = std::move(properties);
        lastAttachments = std::move(attachments);
    }
    int reports = 0;
    std::exception_ptr lastError;
    std::optional<std::map<std::string, std::string>> lastProperties;
    std::vector<ErrorAttachment> lastAttachments;
};

class ErrorReporterTest : public ::testing::Test {
protected:
    void Report(std::string message = "saving failed")
    {
        async::SyncWait(reporter.ReportErrorAsync(
            std::move(message), std::make_exception_ptr(std::runtime_error("disk full"))));
    }
    std::filesystem::path WriteLog(const std::string& content)
    {
        const auto path = dir / "tavlo-2026-12-17.log";
        std::ofstream(path) << content;
        return path;
    }

    tavlo::testing::TempDir dir{"reports"};
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<FakeExporter> exporter = std::make_shared<FakeExporter>();
    std::shared_ptr<FixedPaths> paths = std::make_shared<FixedPaths>();
    std::shared_ptr<RecordingReporter> crashes = std::make_shared<RecordingReporter>();
    ErrorReporter reporter{logs, exporter, std::make_shared<FixedFolder>(dir.Path()), paths,
                           crashes};
};

TEST_F(ErrorReporterTest, WithoutAStoredFileOnlyTheExportIsAttached)
{
    Report();
    ASSERT_EQ(crashes->reports, 1);
    ASSERT_EQ(crashes->lastAttachments.size(), 1u);
    const auto& attachment = crashes->lastAttachments[0];
    EXPECT_EQ(attachment.FileName, ErrorReporter::kExportFileName);
    EXPECT_EQ(attachment.MimeType, "text/plain");
    EXPECT_EQ(Text(attachment), "settings export");
    EXPECT_FALSE(crashes->lastProperties.has_value());
    EXPECT_THROW(std::rethrow_exception(crashes->lastError), std::runtime_error);
    EXPECT_EQ(paths->keys, std::vector<std::string>{ErrorReporter::kStoredPathKey});
    EXPECT_TRUE(logs->Contains("saving failed: disk full"));
}

TEST_F(ErrorReporterTest, TheStoredFileComesFirst)
{
    paths->path = WriteLog("line one\n");
    Report();
    ASSERT_EQ(crashes->lastAttachments.size(), 2u);
    EXPECT_EQ(crashes->lastAttachments[0].FileName, "tavlo-2026-12-17.log");
    EXPECT_EQ(crashes->lastAttachments[0].MimeType, "text/plain");
    EXPECT_EQ(Text(crashes->lastAttachments[0]), "line one\n");
    EXPECT_EQ(crashes->lastAttachments[1].FileName, ErrorReporter::kExportFileName);
}

TEST_F(ErrorReporterTest, AMissingStoredFileIsSkippedAndTheRestSent)
{
    paths->path = dir / "gone.log";
    Report();
    ASSERT_EQ(crashes->reports, 1);
    ASSERT_EQ(crashes->lastAttachments.size(), 1u);
    EXPECT_EQ(crashes->lastAttachments[0].FileName, ErrorReporter::kExportFileName);
    EXPECT_TRUE(logs->Contains("not attached"));
}

TEST_F(ErrorReporterTest, CredentialsLeaveNeitherInTheLogNorInAnAttachment)
{
    paths->path = WriteLog(std::string("opening ") + kSecretAddress + "\n");
    exporter->content = std::string("playlist=") + kSecretAddress;
    Report(std::string("cannot play ") + kSecretAddress);
    ASSERT_EQ(crashes->lastAttachments.size(), 2u);
    for (const auto& attachment : crashes->lastAttachments)
        EXPECT_EQ(Text(attachment).find("secret"), std::string::npos) << Text(attachment);
    EXPECT_FALSE(logs->Contains("secret"));
    EXPECT_TRUE(logs->Contains("cannot play"));
    std::ifstream written(dir / ErrorReporter::kExportFileName);
    const std::string onDisk((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(onDisk.find("secret"), std::string::npos);
}

TEST_F(ErrorReporterTest, TheExportIsRewrittenOwnerOnly)
{
    Report();
    exporter->content = "second";
    Report();
    EXPECT_EQ(Text(crashes->lastAttachments.back()), "second");
    struct stat info {};
    ASSERT_EQ(::stat((dir / ErrorReporter::kExportFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ErrorReporterTest, AFailingExportSendsNothing)
{
    exporter->fail = true;
    EXPECT_THROW(Report(), std::runtime_error);
    EXPECT_EQ(crashes->reports, 0);
}

TEST_F(ErrorReporterTest, BracesInTheMessageAreText)
{
    Report("failed {} {0}");
    EXPECT_TRUE(logs->Contains("failed {} {0}: disk full"));
}

TEST(MimeTypeForPathTest, ByExtensionInAnyCase)
{
    const struct {
        const char* Path;
        const char* Type;
    } cases[] = {{"a.txt", "text/plain"},
                 {"logs/a.LOG", "text/plain"},
                 {"x.json", "application/json"},
                 {"x.zip", "application/zip"},
                 {"x.db", "application/vnd.sqlite3"},
                 {"noextension", "application/octet-stream"},
                 {"x.weird", "application/octet-stream"}};
    for (const auto& c : cases)
        EXPECT_EQ(MimeTypeForPath(c.Path), c.Type) << c.Path;
}

class CrashReportStoreTest : public ::testing::Test {
protected:
    tavlo::testing::TempDir dir{"crashes"};
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 12, 17, 3, 0, 0, base::DateTimeKind::Utc));
    CrashReportStore store{logs, clock, dir / "crash-reports"};
};

TEST_F(CrashReportStoreTest, WritesOneFolderPerReportWithItsAttachments)
{
    ErrorAttachment log{{'o', 'k'}, "tavlo.log", "text/plain"};
    const std::string secret = std::string("see ") + kSecretAddress;
    ErrorAttachment escaping{{secret.begin(), secret.end()}, "../../escape.txt", "text/plain"};
    ErrorAttachment named{{'x'}, "report.txt", "text/plain"};
    store.TrackError(std::make_exception_ptr(std::runtime_error(secret)),
                     std::map<std::string, std::string>{{"screen", "guide"}},
                     {log, escaping, named});

    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder()))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    const auto& report = reports[0];
    EXPECT_TRUE(std::filesystem::exists(report / "tavlo.log"));
    // The path-like name is reduced to one component inside the report's folder.
    EXPECT_TRUE(std::filesystem::exists(report / "_.._escape.txt"));
    EXPECT_TRUE(std::filesystem::exists(report / "attachment-report.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(report)) {
        ++files;
        std::ifstream in(entry.path());
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content.find("secret"), std::string::npos) << entry.path();
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
    }
    EXPECT_EQ(files, 4u);
    std::ifstream in(report / "report.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("property screen: guide"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-12-17T03:00:00"), std::string::npos) << text;
}

TEST_F(CrashReportStoreTest, AReportThatCannotBeWrittenIsLoggedNotThrown)
{
    std::ofstream(dir / "blocked") << "a file where the folder should be";
    CrashReportStore blocked(logs, clock, dir / "blocked");
    EXPECT_NO_THROW(blocked.TrackError(nullptr, std::nullopt, {}));
    EXPECT_TRUE(logs->Contains("could not be written"));
}

// Under umask 000, the folders a report makes (and a wider one left before) are owner-only.
TEST_F(CrashReportStoreTest, EveryFolderOfAReportIsOwnerOnlyWhateverTheUmask)
{
    std::filesystem::create_directories(dir / "wide");
    ::chmod((dir / "wide").c_str(), 0777);
    const mode_t previous = ::umask(0);
    CrashReportStore nested(logs, clock, dir / "state" / "crash-reports");
    nested.TrackError(nullptr, std::nullopt, {});
    CrashReportStore wide(logs, clock, dir / "wide");
    wide.TrackError(nullptr, std::nullopt, {});
    ::umask(previous);

    std::vector<std::filesystem::path> folders = {dir / "state", dir / "state" / "crash-reports",
                                                  dir / "wide"};
    for (const auto& entry : std::filesystem::directory_iterator(dir / "wide"))
        folders.push_back(entry.path());
    for (const auto& folder : folders) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

} // namespace
} // namespace tavlo::app
