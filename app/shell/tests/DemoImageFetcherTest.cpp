#include "app/shell/demo/DemoImageFetcher.h"

#include "app/shell/demo/DemoPlaylist.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::shell {
namespace {

TEST(DemoImageFetcher, ReadsTheDemosOwnPicturesAndNothingElse)
{
    tavlo::testing::TempDir root;
    std::filesystem::create_directories(root / "demo/logos");
    std::ofstream(root / "demo/logos/news one.png") << "picture";
    std::ofstream(root / "secret.txt") << "not a picture";
    std::filesystem::create_symlink(root / "secret.txt", root / "demo/logos/link.png");
    DemoImageFetcher fetcher(root / "demo");

    const auto logo = DemoPlaylist::Resolve("logos/news one.png", root / "demo");
    const auto bytes = fetcher.fetch(logo, {});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "picture");

    const auto base = "file://" + std::filesystem::canonical(root.Path()).string();
    for (const auto& refused :
         {base + "/secret.txt", base + "/demo/../secret.txt", base + "/demo/logos/link.png",
          base + "/demo/logos/missing.png", base + "/demo/logos", std::string("file:///etc/passwd"),
          base + "/demo/logos/news%2"})
        EXPECT_THROW(fetcher.fetch(refused, {}), ui::ImageFetchError) << refused;
    // Other addresses go the toolkit's way, which refuses every other scheme.
    EXPECT_THROW(fetcher.fetch("ftp://example.org/a.png", {}), ui::ImageFetchError);
}

} // namespace
} // namespace tavlo::shell
