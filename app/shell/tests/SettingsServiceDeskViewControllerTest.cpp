#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"

#include "ScreenTestSupport.h"
#include "platform/ui/text/KeyboardNotifications.h"

namespace tavlo::shell {
namespace {

// Answers without waiting and sends nothing, so the form can be built without a support service.
class NoDesk : public viewmodels::ISupportTicketSender {
public:
    async::Task<std::string> CreateTicketAsync(std::string, std::string, std::string,
                                               async::CancellationToken) override
    {
        co_return std::string();
    }
};
class FixedContext : public viewmodels::ISupportContextSource {
public:
    std::int32_t GetNumber() const override { return 7; }
};
// Fixed values let a test expect the exact text of the version field, where the two are joined as
// "2.4.0 · 318".
class FixedAppInfo : public viewmodels::IAppInfoService {
public:
    std::string VersionText() const override { return "2.4.0"; }
    std::string BuildText() const override { return "318"; }
};

class SettingsServiceDeskViewControllerTest : public testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        vm_ = std::make_shared<viewmodels::SettingsServiceDeskViewModel>(
            loggers_, navigation_, std::make_shared<NoDesk>(), texts_, dialogs_,
            std::make_shared<FixedContext>(), std::make_shared<FixedAppInfo>());
        screen_ = std::make_shared<SettingsServiceDeskViewController>(vm_, Services());
        Show(screen_);
    }
    // Places the keyboard at the bottom of a 390 by 844 screen: a height of 300 gives a top edge
    // at 544. The notification takes two frames, and both get this one.
    void Keyboard(kit::KeyboardVisibility visibility, double height)
    {
        const ui::Rect frame{0, 844 - height, 390, height};
        screen_->KeyboardWillChange({visibility, frame, frame});
        window_->layoutIfNeeded();
    }
    std::shared_ptr<viewmodels::SettingsServiceDeskViewModel> vm_;
    std::shared_ptr<SettingsServiceDeskViewController> screen_;
};

TEST_F(SettingsServiceDeskViewControllerTest,
       OpensWithTheCursorInTheEmailFieldAndTheVersionReadOnly)
{
    EXPECT_TRUE(screen_->EmailField().isFirstResponder());
    EXPECT_EQ(screen_->VersionField().text(), "2.4.0 · 318");
    // Being read-only has two sides here: the field is disabled, and it cannot take the focus
    // either.
    EXPECT_FALSE(screen_->VersionField().isEnabled());
    EXPECT_FALSE(screen_->VersionField().canBecomeFirstResponder());
}

TEST_F(SettingsServiceDeskViewControllerTest, RowsStackFromTheTopInTheirOrder)
{
    // E-mail, subject, version: 60 points each, 8 apart; then the 200-point message row.
    EXPECT_DOUBLE_EQ(screen_->EmailField().superview()->frame().minY(), 0);
    // Positions are read from the superview, the row that holds the field, because a field's own
    // frame is relative to that row.
    EXPECT_DOUBLE_EQ(screen_->SubjectField().superview()->frame().minY(), 68);
    EXPECT_DOUBLE_EQ(screen_->VersionField().superview()->frame().minY(), 136);
    EXPECT_DOUBLE_EQ(screen_->MessageView().superview()->frame().minY(), 204);
    EXPECT_DOUBLE_EQ(screen_->MessageView().superview()->frame().height(), 200);
    EXPECT_DOUBLE_EQ(screen_->MessageView().frame().height(), 170);
    // The message row starts at 204 and is 200 high, so the content ends at 404. The keyboard test
    // builds on this base height.
    EXPECT_DOUBLE_EQ(screen_->BaseContentHeight(), 404);
}

TEST_F(SettingsServiceDeskViewControllerTest, TheContentSizeIsTheBasePlusTheKeyboardShowingNow)
{
    // Taken before a keyboard appears, so later sizes can be compared with it. With a base of 404,
    // a keyboard of 300 gives 704, and the next one of 260 gives 664, not 964.
    const double base = screen_->BaseContentHeight();
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentSize().height, base);

    Keyboard(kit::KeyboardVisibility::Shown, 300);
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentSize().height, base + 300);
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentInset().bottom, 300);
    // A second show (another field, another keyboard height) does not add up.
    Keyboard(kit::KeyboardVisibility::Shown, 260);
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentSize().height, base + 260);
    Keyboard(kit::KeyboardVisibility::Shown, 260);
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentSize().height, base + 260);

    // The height still comes with the hide, but it must not count: the size returns to the base
    // and the inset to zero on all sides.
    Keyboard(kit::KeyboardVisibility::Hidden, 260);
    EXPECT_DOUBLE_EQ(screen_->Scroll().contentSize().height, base);
    EXPECT_EQ(screen_->Scroll().contentInset(), ui::EdgeInsets{});
}

TEST_F(SettingsServiceDeskViewControllerTest, TypedTextsReachTheViewModelAndTheMessageKeepsItsText)
{
    screen_->EmailField().insertText("me@example.org");
    screen_->SubjectField().becomeFirstResponder();
    screen_->SubjectField().insertText("No sound");
    EXPECT_EQ(vm_->ContactAddress(), "me@example.org");
    EXPECT_EQ(vm_->Subject(), "No sound");

    auto& message = screen_->MessageView();
    // The hint is held as the text of the message view itself, so the screen has to take it out on
    // focus, or it would mix with what the user types.
    const std::string hint = message.text();
    EXPECT_FALSE(hint.empty());
    message.becomeFirstResponder();
    EXPECT_EQ(message.text(), "") << "the hint goes when the user starts on the message";
    message.insertText("Sound stops after a minute.");
    EXPECT_EQ(vm_->Message(), "Sound stops after a minute.");

    // Leaves the message and comes back. The clearing on focus must apply to the hint alone, so
    // text the user typed has to survive the second visit.
    screen_->EmailField().becomeFirstResponder();
    message.becomeFirstResponder();
    EXPECT_EQ(message.text(), "Sound stops after a minute.");
}

} // namespace
} // namespace tavlo::shell
