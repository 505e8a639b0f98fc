/*
 * Checks when a poster cell shows its empty poster and when the loaded picture, and that a reused
 * cell never ends up with the picture of its previous item. The first tests look at the state
 * right after an item is set. The later ones use a real image loader against a local test server
 * that can hold back one answer, and pump the main thread until the load reaches the wanted point.
 * Pictures are told apart by pixel width: 8 for the held one, 16 for the quick one.
 */
#include "app/channels/posters/VodChannelCollectionViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/PosterServer.h"
#include "platform/ui/images/ImageLoader.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::PosterItem;

using testdoubles::PosterServer;

// The image flag is derived from the address, so a test item cannot claim artwork without having
// an address, or the reverse.
std::shared_ptr<PosterItem> Poster(std::string title, std::optional<std::string> address)
{
    const bool hasImage = address.has_value();
    return std::make_shared<PosterItem>(
        PosterItem{{std::move(title), std::move(address), hasImage}});
}

TEST(VodChannelCollectionViewCell, ShowsTheEmptyPosterWithTheTitleUntilThereIsArtwork)
{
    // Declared before the cell so that the channel services are in place when the cell is built
    // and outlive it.
    testdoubles::ScopedChannelServices scope;
    VodChannelCollectionViewCell cell;
    cell.SetItem(Poster("The Long Road", std::nullopt));
    auto* empty = dynamic_cast<DrawnEmptyPosterView*>(&cell.EmptyPosterView());
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->PosterText(), "The Long Road");
    EXPECT_TRUE(cell.PosterView().isHidden());

    // An item with artwork starts loading it; the empty poster with the new title stays until
    // the picture has arrived.
    cell.prepareForReuse();
    // The same empty poster pointer is checked after reuse, so the cell has to keep that view and
    // only change its title.
    cell.SetItem(Poster("Night Train", "http://127.0.0.1:1/night-train.jpg"));
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->PosterText(), "Night Train");
    // Both views are visible during a load; the poster view is hidden only for an item without
    // artwork.
    EXPECT_FALSE(cell.PosterView().isHidden());
    EXPECT_EQ(cell.PosterView().ImageAddress(), "http://127.0.0.1:1/night-train.jpg");
}

TEST(VodChannelCollectionViewCell, UsesTheApplicationsEmptyPosterWhenGiven)
{
    auto services = testdoubles::ScopedChannelServices::Defaults();
    // Shared between the test and the callback, so the string stays alive for as long as the
    // callback does.
    auto text = std::make_shared<std::string>();
    services.MakeEmptyPoster = [text] {
        return EmptyPoster{std::make_shared<ui::View>(),
                           [text](const std::string& title) { *text = title; }};
    };
    // The factory has to be set before the services are put in scope, and the scope has to exist
    // before the cell asks for its empty poster.
    testdoubles::ScopedChannelServices scope(services);
    VodChannelCollectionViewCell cell;
    cell.SetItem(Poster("Harbour Lights", std::nullopt));
    EXPECT_EQ(*text, "Harbour Lights");
}

// Gives each test its own loader, server and cache folder, so no picture can come from a cache
// filled by another test. Members are destroyed in reverse order: the services scope first, then
// the fixture's hold on the loader, then the server, and the folder last.
class PosterLoadTest : public ::testing::Test {
protected:
    PosterLoadTest()
    {
        ui::ImageLoaderOptions options;
        options.cacheFolder = folder / "images";
        loader = std::make_shared<ui::ImageLoader>(options);
        auto services = testdoubles::ScopedChannelServices::Defaults();
        services.Images = loader;
        scope.emplace(services);
    }

    tavlo::testing::TempDir folder;
    PosterServer server;
    std::shared_ptr<ui::ImageLoader> loader;
    // Optional because it can only be created once the loader has been placed in the services.
    std::optional<testdoubles::ScopedChannelServices> scope;
};

TEST_F(PosterLoadTest, AReusedCellCancelsTheLoadOfItsPreviousPoster)
{
    auto cell = std::make_shared<VodChannelCollectionViewCell>();
    cell->SetItem(Poster("Held", server.Address("/held.png")));
    // Waits until the server has seen the request, so that reuse interrupts a load that is really
    // running.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return server.HeldStarted(); }));
    EXPECT_EQ(loader->pendingRequestCount(), 1u);

    cell->prepareForReuse();
    // Read without pumping the main thread in between, so the cancellation has to take effect
    // inside prepareForReuse.
    EXPECT_EQ(loader->pendingRequestCount(), 0u) << "reuse cancels the running load";
    cell->SetItem(Poster("Quick", server.Address("/quick.png")));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] {
        const auto& image = cell->PosterView().image();
        return image && image->pixelWidth() == 16;
    }));

    // The held answer arriving late must not replace the new poster.
    server.Release();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return loader->pendingRequestCount() == 0; }));
    // There is no event to wait for when nothing should happen, so these short turns give a late
    // callback the chance to run. If it did replace the picture, the width below would be 8
    // instead of 16.
    for (int turn = 0; turn < 20; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    EXPECT_EQ(cell->PosterView().image()->pixelWidth(), 16);
}

TEST_F(PosterLoadTest, TheEmptyPosterStaysUntilThePictureArrivesAndAfterAFailedLoad)
{
    auto cell = std::make_shared<VodChannelCollectionViewCell>();
    cell->SetItem(Poster("Held", server.Address("/held.png")));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return server.HeldStarted(); }));
    EXPECT_FALSE(cell->EmptyPosterView().isHidden()) << "nothing arrived yet";
    EXPECT_FALSE(cell->PosterView().ShowsImage());

    server.Release();
    // Waits on the cell and not on the loader, since the empty poster may only disappear once the
    // picture is actually shown.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return cell->PosterView().ShowsImage(); }));
    EXPECT_TRUE(cell->EmptyPosterView().isHidden());
    EXPECT_EQ(cell->PosterView().image()->pixelWidth(), 8);

    // A poster whose picture cannot be had keeps the drawn empty poster with its title.
    cell->prepareForReuse();
    cell->SetItem(Poster("Missing", server.Address("/missing.png")));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return loader->pendingRequestCount() == 0; }));
    // The request count can reach zero before the outcome has been handled on the main thread, so
    // a few more turns run before the final state is read.
    for (int turn = 0; turn < 20; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    // The cell showed the 8-pixel picture before reuse, so this also proves that the old picture
    // was cleared.
    EXPECT_FALSE(cell->PosterView().ShowsImage());
    EXPECT_FALSE(cell->EmptyPosterView().isHidden());
    auto* empty = dynamic_cast<DrawnEmptyPosterView*>(&cell->EmptyPosterView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->PosterText(), "Missing");
}

} // namespace
} // namespace tavlo::channels
