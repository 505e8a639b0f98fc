/*
 * Checks which addresses the demo's image fetcher serves and that the bundled logos decode. The
 * first test builds a demo folder with a neighbouring file outside it and asks for both. The
 * second sends every logo address of the bundled playlist through the image loader, as the
 * application's views would.
 */
#include "app/shell/demo/DemoImageFetcher.h"

#include "app/shell/demo/DemoPlaylist.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/ImageLoader.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace tavlo::shell {
namespace {

TEST(DemoImageFetcher, ReadsTheDemosOwnPicturesAndNothingElse)
{
    tavlo::testing::TempDir root;
    std::filesystem::create_directories(root / "demo/logos");
    std::ofstream(root / "demo/logos/news one.png") << "picture";
    std::ofstream(root / "secret.txt") << "not a picture";
    // The link lies inside the demo folder but its target does not, so a check of the address text
    // alone would let it through.
    std::filesystem::create_symlink(root / "secret.txt", root / "demo/logos/link.png");
    DemoImageFetcher fetcher(root / "demo");

    // Resolve encodes the space in the name, so the fetcher has to decode the address before it
    // opens the file.
    const auto logo = DemoPlaylist::Resolve("logos/news one.png", root / "demo");
    const auto bytes = fetcher.fetch(logo, {});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "picture");

    const auto base = "file://" + std::filesystem::canonical(root.Path()).string();
    // The last entry ends in the middle of a percent escape; the folder entry exists but is no
    // file.
    for (const auto& refused :
         {base + "/secret.txt", base + "/demo/../secret.txt", base + "/demo/logos/link.png",
          base + "/demo/logos/missing.png", base + "/demo/logos", std::string("file:///etc/passwd"),
          base + "/demo/logos/news%2"})
        EXPECT_THROW(fetcher.fetch(refused, {}), ui::ImageFetchError) << refused;
    // Other addresses go the toolkit's way, which refuses every other scheme.
    EXPECT_THROW(fetcher.fetch("ftp://example.org/a.png", {}), ui::ImageFetchError);
}

TEST(DemoImageFetcher, EveryPictureOfTheBundledDemoLoadsThroughTheLoader)
{
    tavlo::testing::TempDir cache;
    ui::ImageLoaderOptions options;
    options.cacheFolder = cache / "images";
    ui::ImageLoader loader(options, std::make_shared<DemoImageFetcher>(TAVLO_DEMO_DIR));
    // The text is copied because the playlist is a temporary, and the regex iterators point into
    // the string.
    const auto text = DemoPlaylist::Read(TAVLO_DEMO_DIR).Text();
    const std::regex logo("tvg-logo=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), logo);
         it != std::sregex_iterator(); ++it, ++pictures) {
        const std::string address = (*it)[1];
        auto view = std::make_shared<ui::ImageView>();
        std::optional<ui::ImageLoadOutcome> outcome;
        loader.setImage(view, address, {}, [&](ui::ImageLoadOutcome o) { outcome = o; });
        // Without an outcome the test stops here, before the empty optional is read.
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, ui::ImageLoadOutcome::Loaded) << address;
        EXPECT_TRUE(view->image()) << address;
    }
    // A pattern that matched nothing would otherwise pass without loading a picture.
    EXPECT_GT(pictures, 0);
}

} // namespace
} // namespace tavlo::shell
