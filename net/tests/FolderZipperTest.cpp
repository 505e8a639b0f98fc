#include "net/FolderZipper.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace tavlo::net {
namespace {

namespace fs = std::filesystem;

class TestZipFolders : public ZipFolderProvider {
public:
    TestZipFolders(fs::path source, fs::path working)
        : source_(std::move(source)), working_(std::move(working))
    {}
    std::string SourceFolder() override { return source_.string(); }
    std::string WorkingFolder() override { return working_.string(); }

private:
    fs::path source_;
    fs::path working_;
};

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Output of a command on paths of the test's own temporary folder.
std::string Shell(const std::string& command)
{
    const auto line = command + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        char buffer[512];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        ::pclose(pipe);
    }
    return output;
}

void Write(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class FolderZipperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(source / "app.log", "GET http://user:secret@host.example/live/a.ts\nsecond line\n");
        Write(source / "old" / "notes.txt", "nested");
        Write(source / "old" / "deeper" / "data.bin", std::string("\0\1binary", 8));
    }
    std::shared_ptr<TestZipFolders> Folders(fs::path working)
    {
        return std::make_shared<TestZipFolders>(source, std::move(working));
    }

    tavlo::testing::TempDir root;
    fs::path source = root / "logs";
    fs::path working = root / "work";
    base::RecordingLoggerFactory logs;
};

TEST_F(FolderZipperTest, ZipsNestedFilesUnderRelativeNamesWithRedactedLogs)
{
    for (const auto& folder : {source.string(), source.string() + "/"}) {
        FolderZipper zipper(Folders(working), logs.CreateLogger("zip"));
        std::string zipPath;
        ASSERT_TRUE(zipper.ZipFolder(folder, "logs.zip", zipPath)) << folder;
        EXPECT_EQ(fs::path(zipPath), working / "logs.zip");

        const auto listing = Shell("unzip -l " + Quote(zipPath));
        EXPECT_NE(listing.find(" app.log\n"), std::string::npos) << listing;
        EXPECT_NE(listing.find(" old/notes.txt\n"), std::string::npos) << listing;
        EXPECT_NE(listing.find(" old/deeper/data.bin\n"), std::string::npos) << listing;
        EXPECT_EQ(listing.find(" /", listing.find("----")), std::string::npos) << listing;
        EXPECT_EQ(listing.find("logs/"), std::string::npos) << listing;

        const auto log = Shell("unzip -p " + Quote(zipPath) + " app.log");
        EXPECT_EQ(log.find("secret"), std::string::npos) << log;
        EXPECT_NE(log.find("second line"), std::string::npos);
        EXPECT_EQ(Shell("unzip -p " + Quote(zipPath) + " old/deeper/data.bin"),
                  std::string("\0\1binary", 8));
        EXPECT_FALSE(fs::exists(working / "logs"));
        EXPECT_TRUE(fs::exists(source / "app.log"));
    }
}

TEST_F(FolderZipperTest, ReplacesAnOlderArchive)
{
    Write(working / "logs.zip", "not a zip");
    FolderZipper zipper(Folders(working), logs.CreateLogger("zip"));
    std::string zipPath;
    ASSERT_TRUE(zipper.ZipFolder("logs.zip", zipPath));
    EXPECT_NE(Shell("unzip -l " + Quote(zipPath)).find("app.log"), std::string::npos);
}

TEST_F(FolderZipperTest, AnEmptyFolderGivesAValidEmptyArchive)
{
    const auto empty = root / "empty";
    fs::create_directories(empty);
    FolderZipper zipper(Folders(working), logs.CreateLogger("zip"));
    std::string zipPath;
    ASSERT_TRUE(zipper.ZipFolder(empty.string(), "empty.zip", zipPath));
    EXPECT_EQ(fs::file_size(zipPath), 22u);
    EXPECT_NE(Shell("unzip -l " + Quote(zipPath)).find("zipfile is empty"), std::string::npos);
}

TEST_F(FolderZipperTest, RefusesAWorkingFolderThatOverlapsTheSource)
{
    for (const auto& bad : {source, root.Path(), source / "inside"}) {
        FolderZipper zipper(Folders(bad), logs.CreateLogger("zip"));
        std::string zipPath = "previous";
        EXPECT_FALSE(zipper.ZipFolder("logs.zip", zipPath)) << bad;
        EXPECT_TRUE(zipPath.empty());
        EXPECT_TRUE(fs::exists(source / "app.log")) << bad;
        EXPECT_TRUE(fs::exists(source / "old" / "deeper" / "data.bin")) << bad;
    }
    EXPECT_TRUE(logs.Contains("overlaps"));
}

TEST_F(FolderZipperTest, AMissingSourceFailsAndANamelessOneIsAnArgumentError)
{
    FolderZipper zipper(Folders(working), logs.CreateLogger("zip"));
    std::string zipPath;
    EXPECT_FALSE(zipper.ZipFolder((root / "absent").string(), "x.zip", zipPath));
    EXPECT_TRUE(zipPath.empty());
    EXPECT_FALSE(fs::exists(working / "absent"));
    EXPECT_THROW(zipper.ZipFolder("/", "x.zip", zipPath), std::invalid_argument);
}

TEST_F(FolderZipperTest, TheArchiveNameStaysInTheWorkingFolder)
{
    FolderZipper zipper(Folders(working), logs.CreateLogger("zip"));
    std::string zipPath;
    ASSERT_TRUE(zipper.ZipFolder("../escape.zip", zipPath));
    EXPECT_EQ(fs::path(zipPath).parent_path(), working);
    EXPECT_FALSE(fs::exists(root / "escape.zip"));
}

} // namespace
} // namespace tavlo::net
