/*
 * Checks the status page, which shows two titled text blocks built from string resources, the
 * first ending in a line that depends on the current readiness. The fixture shares one settable
 * readiness with the view model, and the screen reads it when it appears. Resources and readiness
 * are therefore set before Open, and a later change needs another appearance to be seen.
 */
#include "app/catalogue/playlists/StatusInfoViewController.h"

#include "app/shell/tests/ScreenTestSupport.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controllers/BarButtonItem.h"

namespace tavlo::catalogue {
namespace {

// A readiness the test sets, as the playlists' readiness follows a playlist being read.
class SettableReadiness : public app::IStatusSource {
public:
    // In these tests 1 selects the "Ready" line and 2 the "Busy" line.
    std::int32_t Value = 1;
    std::int32_t Status() const override { return Value; }
};

class StatusInfoViewControllerTest : public shell::testing::ScreenTest {
protected:
    // The view model is kept in vm_ so that a test can recognise it in a close request.
    std::shared_ptr<StatusInfoViewController> Open()
    {
        vm_ = std::make_shared<viewmodels::StatusInfoViewModel>(loggers_, navigation_, readiness_,
                                                                texts_);
        auto screen = std::make_shared<StatusInfoViewController>(vm_, Services());
        Show(screen);
        return screen;
    }
    std::shared_ptr<SettableReadiness> readiness_ = std::make_shared<SettableReadiness>();
    std::shared_ptr<viewmodels::StatusInfoViewModel> vm_;
};

TEST_F(StatusInfoViewControllerTest, ShowsBothBlocksWithTheTextOfTheStateWhenItAppears)
{
    resources_->Add("", "StatusInfoFirstTitle", "Playlists");
    // The resource holds a backslash followed by the letter n, two characters, which the screen
    // has to turn into a real line break.
    resources_->Add("", "StatusInfoFirstText", "Read again\\nat your interval.");
    resources_->Add("", "StatusInfoSecondTitle", "Guide");
    resources_->Add("", "StatusInfoSecondText", "Loaded for your channels.");
    resources_->Add("", "ReadyFirstInfo", "Nothing is being read.");
    resources_->Add("", "BusyFirstInfo", "A playlist is being read.");
    readiness_->Value = 2;
    auto screen = Open();
    EXPECT_EQ(screen->FirstTitleLabel().text(), "Playlists");
    EXPECT_EQ(screen->FirstTextLabel().text(),
              "Read again\nat your interval.\nA playlist is being read.");
    EXPECT_EQ(screen->SecondTitleLabel().text(), "Guide");
    EXPECT_EQ(screen->SecondTextLabel().text(), "Loaded for your channels.");
    EXPECT_FALSE(screen->SecondBlock().isHidden());
    // A height above zero shows that the label was laid out and not just given its text.
    EXPECT_GT(screen->FirstTextLabel().frame().size.height, 0);

    // Shown again once the playlist is read, the text follows the state.
    readiness_->Value = 1;
    // Called directly to stand for coming back to the screen; this is the step that reads the new
    // readiness.
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->FirstTextLabel().text(),
              "Read again\nat your interval.\nNothing is being read.");
}

TEST_F(StatusInfoViewControllerTest, WithoutASecondTextTheSecondBlockIsHiddenAndCloseClosesIt)
{
    // No state line is defined here, so the text must end after "Read again." with no line break
    // added for the missing part.
    resources_->Add("", "StatusInfoFirstText", "Read again.");
    auto screen = Open();
    EXPECT_TRUE(screen->SecondBlock().isHidden());
    EXPECT_EQ(screen->FirstTextLabel().text(), "Read again.");

    screen->CloseButton().trigger();
    // The request reaches the presenter through the main queue, so it is drained before counting.
    shell::testing::RunMainUntilIdle();
    ASSERT_EQ(presenter_->CloseRequests().size(), 1u);
    EXPECT_EQ(presenter_->CloseRequests()[0], vm_);
}

} // namespace
} // namespace tavlo::catalogue
