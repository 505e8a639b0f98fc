#include "core/app/diagnostics/DiagnosticsSources.h"
#include "core/app/diagnostics/ErrorReporter.h"

#include "platform/base/AppFolders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::app {
namespace {

TEST(DiagnosticsSourcesTest, TheStoredPathIsTheNewestLogFile)
{
    tavlo::testing::TempDir dir("logs");
    CurrentLogFileSource source(dir.Path());
    EXPECT_EQ(source.GetStoredPath(ErrorReporter::kStoredPathKey), std::nullopt);

    const auto older = dir / "tavlo-2026-12-16.log";
    const auto newer = dir / "tavlo-2026-12-17.log";
    std::ofstream(older) << "old";
    std::ofstream(newer) << "new";
    std::ofstream(dir / "other.log") << "not ours";
    std::filesystem::create_directory(dir / "tavlo-folder.log");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(older, now - std::chrono::hours(24));
    std::filesystem::last_write_time(newer, now);
    std::filesystem::last_write_time(dir / "other.log", now + std::chrono::hours(1));

    EXPECT_EQ(source.GetStoredPath(ErrorReporter::kStoredPathKey), newer);
    EXPECT_EQ(source.GetStoredPath("another.key"), std::nullopt);
}

TEST(DiagnosticsSourcesTest, AMissingLogsFolderHasNoStoredPath)
{
    tavlo::testing::TempDir dir("logs");
    CurrentLogFileSource source(dir / "absent");
    EXPECT_EQ(source.GetStoredPath(ErrorReporter::kStoredPathKey), std::nullopt);
}

TEST(DiagnosticsSourcesTest, ExportsGoToTheStateFolder)
{
    EXPECT_EQ(StateFolderExportSource().ExportFolder(), base::AppFolders::State());
}

} // namespace
} // namespace tavlo::app
