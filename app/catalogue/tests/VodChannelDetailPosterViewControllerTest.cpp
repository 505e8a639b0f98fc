/*
 * Shows a film's poster full screen and checks the limits of its zoom and the place and colour of
 * its close button. ShowPoster prepares a view model with a film before it builds the screen, and
 * takes a style so that a test can compare the default look with a tinted one.
 */
#include "LibraryTestSupport.h"

#include "app/catalogue/detail/VodChannelDetailPosterViewController.h"

namespace tavlo::catalogue {
namespace {

using viewmodels::VodChannelDetailPosterViewModel;

class VodChannelDetailPosterViewControllerTest : public testing::LibraryScreenTest {
protected:
    std::shared_ptr<VodChannelDetailPosterViewController> ShowPoster(LibraryStyle style = {})
    {
        auto vm = std::make_shared<VodChannelDetailPosterViewModel>(logs, nullptr);
        vm->Prepare(Film("Harbour Lights"));
        auto controller = std::make_shared<VodChannelDetailPosterViewController>(vm, style);
        Show(controller);
        return controller;
    }
};

TEST_F(VodChannelDetailPosterViewControllerTest, ZoomsFromNormalSizeUpToSixTimes)
{
    auto controller = ShowPoster();
    auto& zoom = controller->ZoomView();
    EXPECT_EQ(zoom.minimumZoomScale(), 1);
    EXPECT_EQ(zoom.maximumZoomScale(), 6);
    EXPECT_EQ(zoom.zoomScale(), 1);
    struct Case {
        double asked, shown;
    };
    // Scales outside the range are held at the nearest limit: 10 becomes 6 and 0.5 becomes 1.
    for (const auto& c : {Case{3, 3}, Case{6, 6}, Case{10, 6}, Case{0.5, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.asked);
        zoom.setZoomScale(c.asked);
        EXPECT_DOUBLE_EQ(zoom.zoomScale(), c.shown);
    }
}

TEST_F(VodChannelDetailPosterViewControllerTest, TheCloseButtonSitsInsideTheMarginsOnBlack)
{
    // Upright and sideways phone sizes are both tried. Open comes before ShowPoster so that the
    // poster is laid out in a window of that size.
    for (const ui::Size size : {ui::Size{390, 844}, ui::Size{844, 390}}) {
        SCOPED_TRACE(size.width);
        Open(size, ui::UserInterfaceIdiom::Phone);
        auto controller = ShowPoster();
        auto& root = controller->view();
        const auto margins = root.layoutMarginsGuide().layoutFrame();
        const auto close = controller->CloseButton().frame();
        // The 12 points count from the layout margins, not from the screen edge, so the button
        // moves with the margins when the phone is turned.
        EXPECT_DOUBLE_EQ(close.minY(), margins.minY() + 12);
        EXPECT_DOUBLE_EQ(close.maxX(), margins.maxX() - 12);
        EXPECT_DOUBLE_EQ(close.size.width, 44);
        EXPECT_DOUBLE_EQ(close.size.height, 44);
        EXPECT_EQ(root.backgroundColor(), ui::Color::black());
    }
    // Without a palette the button keeps the toolkit's tint; with one it takes its tint.
    auto plain = ShowPoster();
    // A fresh view supplies the expected colour, so the check does not depend on which tint the
    // toolkit uses.
    EXPECT_EQ(plain->CloseButton().tintColor(), ui::View().tintColor());
    LibraryStyle tinted;
    tinted.TintColor = ui::Color::systemRed();
    EXPECT_EQ(ShowPoster(tinted)->CloseButton().tintColor(), ui::Color::systemRed());
}

} // namespace
} // namespace tavlo::catalogue
