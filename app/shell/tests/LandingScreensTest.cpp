/*
 * Puts the landing screen and the what's-new screen in a test window and checks their colours,
 * texts and frames. A test picks the device with MakeWindow, makes the services, builds a screen
 * on one of the fixture's view models and hands it to Show before it reads a frame. Asking for the
 * palette or leaving it out decides which colours are expected.
 */
#include "ShellTestSupport.h"

#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "ui/kit/views/ButtonGradientView.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

class LandingScreensTest : public testing::ShellScreenTest {
protected:
    std::shared_ptr<viewmodels::AppStartViewModel> StartViewModel()
    {
        // The five arguments after the loggers are null: these tests read only the views and their
        // layout.
        return std::make_shared<viewmodels::AppStartViewModel>(loggers, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr);
    }
    std::shared_ptr<viewmodels::WhatsNewViewModel> WhatsNew()
    {
        auto vm = std::make_shared<viewmodels::WhatsNewViewModel>(loggers, nullptr);
        vm->SetUpperTitle("Faster start");
        vm->SetUpperBody("Tavlo opens your playlists sooner.");
        vm->SetLowerTitle("Programme guide");
        vm->SetLowerBody("The guide now covers the whole week.");
        vm->SetShowsUpperBlock(true);
        return vm;
    }
};

TEST_F(LandingScreensTest, TheLandingScreenSpinsInTheMiddleOfTheLandingColour)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices(WithPalette::Yes);
    auto landing =
        std::make_shared<LandingViewController>(StartViewModel(), ScreenServices(services.get()));
    Show(landing);
    EXPECT_EQ(landing->view().backgroundColor(), TestPalette().LandingBackgroundColor);
    auto& indicator = landing->Indicator();
    EXPECT_TRUE(indicator.isAnimating());
    // A square of 50 at (170, 397) has its centre at (195, 422), the middle of a window 390 wide
    // and 844 high.
    EXPECT_EQ(indicator.frame(), (ui::Rect{170, 397, 50, 50}));
    // Read before the clock moves, because isAnimating alone would not show that the picture
    // really turns.
    const int phase = indicator.phase();
    advance(0.5);
    EXPECT_NE(indicator.phase(), phase) << "keeps spinning on the clock";
}

TEST_F(LandingScreensTest, WithoutAPaletteTheLandingKeepsTheDefaultBackground)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    // Leaving out WithPalette::Yes is what sets this test apart from the one above.
    MakeServices();
    auto landing =
        std::make_shared<LandingViewController>(StartViewModel(), ScreenServices(services.get()));
    Show(landing);
    EXPECT_EQ(landing->view().backgroundColor(), ui::Color::systemBackground());
}

TEST_F(LandingScreensTest, WhatsNewShowsBothBlocksAndTheButtonAtTheBottom)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices(WithPalette::Yes);
    auto screen =
        std::make_shared<WhatsNewViewController>(WhatsNew(), ScreenServices(services.get()));
    Show(screen);
    EXPECT_EQ(screen->UpperTitleLabel().text(), "Faster start");
    EXPECT_EQ(screen->LowerBodyLabel().text(), "The guide now covers the whole week.");
    EXPECT_EQ(screen->LowerBodyLabel().textColor(), TestPalette().SubtitleColor);
    EXPECT_EQ(screen->view().backgroundColor(), TestPalette().BackgroundColor);
    EXPECT_EQ(screen->ActionButton().titleForState(ui::ControlState::Normal),
              std::optional<std::string>("Continue"));
    const auto margins = screen->view().layoutMargins();
    const ui::Rect button = screen->ActionButton().frame();
    EXPECT_DOUBLE_EQ(button.size.height, 55);
    // Counted up from the window's height: with a bottom margin of 34, for instance, the edge lies
    // at 844 - 34 - 16 = 794.
    EXPECT_DOUBLE_EQ(button.maxY(), 844 - margins.bottom - 16);
    EXPECT_DOUBLE_EQ(button.origin.x, margins.left + 26);
    EXPECT_DOUBLE_EQ(screen->OuterStack().frame().origin.y, margins.top + 32);
    EXPECT_LT(screen->UpperBlock().frame().origin.y, screen->LowerBlock().frame().origin.y);
}

TEST_F(LandingScreensTest, HidingTheUpperBlockMovesTheOtherOneUp)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = WhatsNew();
    auto screen = std::make_shared<WhatsNewViewController>(vm, ScreenServices(services.get()));
    Show(screen);
    // Taken before the change, since the next layout overwrites the frame.
    const double lowerTop = screen->LowerBlock().frame().origin.y;
    vm->SetShowsUpperBlock(false);
    window->layoutIfNeeded();
    EXPECT_TRUE(screen->UpperBlock().isHidden());
    EXPECT_LT(screen->LowerBlock().frame().origin.y, lowerTop);
    // A frame is relative to its parent, so 0 means the very top, with no spacing left behind for
    // the hidden block.
    EXPECT_DOUBLE_EQ(screen->LowerBlock().frame().origin.y, 0);
}

TEST_F(LandingScreensTest, ResizingWhatsNewDoesNotAddItsConstraintsAgain)
{
    MakeWindow(ui::UserInterfaceIdiom::Pad);
    MakeServices();
    // The screen gets no services although the fixture has made them, which is why the button's
    // title below is empty and not "Continue".
    auto screen = std::make_shared<WhatsNewViewController>(WhatsNew(), ScreenServices(nullptr));
    Show(screen);
    EXPECT_EQ(screen->ConstraintCount(), 7u);
    // Two resizes mean two more layouts. A screen that added its constraints on each of them would
    // end with 7 + 14 = 21.
    window->setFrame({0, 0, 820, 1180});
    window->layoutIfNeeded();
    window->setFrame({0, 0, 1180, 820});
    window->layoutIfNeeded();
    EXPECT_EQ(screen->ConstraintCount(), 7u);
    EXPECT_EQ(screen->ActionButton().titleForState(ui::ControlState::Normal),
              std::optional<std::string>(""));
}

} // namespace
} // namespace tavlo::shell
