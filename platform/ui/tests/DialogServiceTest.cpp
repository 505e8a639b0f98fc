/*
 * Drives a DialogService through a window and a host controller, then checks both what is on
 * screen and what the caller gets back. Questions are started as detached coroutines that stay
 * suspended while an alert is up; a key or a simulated touch answers it, and settling then lets
 * the result reach a local variable of the test. Alerts are found as the root controller's
 * presented controller, while the loading overlay and the notice are read from the service. For
 * alerts the order matters: show, settle, act, then check.
 */
#include "platform/ui/dialogs/DialogService.h"

#include "ControllerTestSupport.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/LoadingOverlay.h"
#include "platform/ui/dialogs/NoticeView.h"

namespace tavlo::ui {
namespace {

class DialogServiceTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the host and window it provides are used right
        // below. The service is built last, on a window that already has a laid-out root.
        ControllerTest::SetUp();
        root = make("root");
        host->setRootViewController(root);
        window->layoutIfNeeded();
        dialogs = std::make_unique<DialogService>(*host, *window);
    }
    void TearDown() override
    {
        // The service was built on references to the host and window, so it goes before the base
        // tears those down.
        dialogs.reset();
        ControllerTest::TearDown();
    }
    // Runs posted work and lets animations finish.
    void settle()
    {
        // Repeats until a pass runs nothing, because work that runs may post more.
        while (async::MainThread::Instance().RunPending() > 0) {
        }
        // Thirty frames of 1/30 s make one second of animation time.
        for (int i = 0; i < 30; ++i)
            advance(1.0 / 30);
        window->layoutIfNeeded();
        // A second drain picks up whatever was posted while the frames ran, such as the end of a
        // dismissal.
        while (async::MainThread::Instance().RunPending() > 0) {
        }
    }
    AlertController* shownAlert() const
    {
        // Null both when nothing is presented and when the presented controller is not an alert,
        // so a null check covers either case.
        return dynamic_cast<AlertController*>(root->presentedViewController());
    }
    void key(const std::string& name)
    {
        KeyEvent event;
        event.key = name;
        window->sendKey(event);
        settle();
    }
    void tapButton(const std::string& title)
    {
        auto* alert = shownAlert();
        // ASSERT_NE only leaves this helper, not the test that called it; the test goes on to its
        // next check.
        ASSERT_NE(alert, nullptr);
        for (auto& action : alert->actions())
            if (action->title() == title) {
                // The rectangle is copied before the touches, since the tap may take the alert and
                // its buttons away. For the same reason the loop is left by the return right after
                // settling, without looking at another action.
                const Rect r = alert->buttonFor(*action)->frameInRoot();
                window->sendTouch(1, TouchPhase::Began, {r.midX(), r.midY()}, time);
                window->sendTouch(1, TouchPhase::Ended, {r.midX(), r.midY()}, time + 0.05);
                time += 1;
                settle();
                return;
            }
        FAIL() << "no button " << title;
    }
    std::shared_ptr<testing::LoggingController> root;
    std::unique_ptr<DialogService> dialogs;
    // Timestamp given to simulated touches, in seconds. It is separate from the clock that
    // advance() moves, and goes up by 1 after a tap so that taps stay well apart.
    double time = 0;
};

TEST_F(DialogServiceTest, ConfirmAnswersFromTheButtonOrKeyChosen)
{
    struct Case {
        std::string how;
        bool expected;
    };
    // The four cases share one service, so they also show that it can ask again after an answer.
    // Return has to give the same answer as the accept button, and Escape the same as the other
    // one.
    for (const Case& c :
         {Case{"Yes", true}, Case{"No", false}, Case{"Return", true}, Case{"Escape", false}}) {
        std::optional<bool> answer;
        // The lambda captures nothing and takes what it needs as parameters, because the lambda
        // object is gone at the end of this statement while the coroutine is still suspended. The
        // references stay valid as long as the coroutine finishes before the loop body ends.
        async::FireAndForget([](DialogService& d, std::optional<bool>& out) -> async::Task<void> {
            out = co_await d.ConfirmAsync("Remove the channel?", "Remove", "Yes", "No");
        }(*dialogs, answer));
        settle();
        ASSERT_NE(shownAlert(), nullptr) << c.how;
        EXPECT_EQ(shownAlert()->alertTitle(), "Remove");
        if (c.how == "Return" || c.how == "Escape")
            key(c.how);
        else
            tapButton(c.how);
        // An answer that never came leaves the optional empty, which equals neither true nor
        // false, so the check fails in that case too.
        EXPECT_EQ(answer, c.expected) << c.how;
        EXPECT_EQ(shownAlert(), nullptr);
    }
}

TEST_F(DialogServiceTest, PromptReturnsTheTypedTextAndAlertAsyncWaitsForOk)
{
    std::optional<mvvm::PromptResult> result;
    mvvm::PromptConfig config;
    config.Title = "Password";
    config.Placeholder = "Password";
    config.Input = mvvm::InputType::Password;
    async::FireAndForget([](DialogService& d, mvvm::PromptConfig c,
                            std::optional<mvvm::PromptResult>& out) -> async::Task<void> {
        out = co_await d.PromptAsync(std::move(c));
    }(*dialogs, config, result));
    settle();
    ASSERT_NE(shownAlert(), nullptr);
    auto& field = *shownAlert()->textFields().front();
    EXPECT_TRUE(field.isSecureTextEntry());
    EXPECT_EQ(field.placeholder(), "Password");
    // The text goes to the window, not to the field, so it arrives only if the prompt gave its
    // field the keyboard focus.
    window->sendText("s3cret");
    key("Return");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Ok);
    EXPECT_EQ(result->Text, "s3cret");

    bool acknowledged = false;
    async::FireAndForget([](DialogService& d, bool& out) -> async::Task<void> {
        co_await d.AlertAsync("Saved", std::nullopt, "Fine");
        out = true;
    }(*dialogs, acknowledged));
    settle();
    // Everything posted has run by now, so a false flag means the coroutine is really waiting for
    // the button.
    EXPECT_FALSE(acknowledged);
    tapButton("Fine");
    EXPECT_TRUE(acknowledged);
}

TEST_F(DialogServiceTest, CancelledWaitDismissesTheAlert)
{
    async::CancellationTokenSource source;
    bool cancelled = false;
    async::FireAndForget(
        [](DialogService& d, async::CancellationToken token, bool& out) -> async::Task<void> {
            try {
                co_await d.ConfirmAsync("Still there?", std::nullopt, std::nullopt, std::nullopt,
                                        token);
            } catch (const async::OperationCanceledError&) {
                // Set only in the handler: a wait that returned normally would leave the flag
                // false and fail the test.
                out = true;
            }
        }(*dialogs, source.get_token(), cancelled));
    settle();
    ASSERT_NE(shownAlert(), nullptr);
    // The stop comes from outside the alert, with no key or button involved; settling then lets
    // the exception reach the coroutine and the alert go away.
    source.request_stop();
    settle();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(DialogServiceTest, OptionsSheetRunsTheChosenOption)
{
    std::vector<std::string> ran;
    mvvm::OptionsSheet sheet;
    sheet.Title = "Sort by";
    sheet.Options = {{"Name", [&] { ran.push_back("Name"); }},
                     {"Number", [&] { ran.push_back("Number"); }}};
    // The cancel entry has a handler of its own, so leaving the sheet can be told apart from
    // nothing having happened.
    sheet.Cancel = mvvm::SheetOption{"Cancel", [&] { ran.push_back("Cancel"); }};
    dialogs->ShowOptionsSheet(sheet);
    settle();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->preferredStyle(), AlertControllerStyle::ActionSheet);
    tapButton("Number");
    dialogs->ShowOptionsSheet(sheet);
    settle();
    key("Escape");
    // The first showing adds "Number" by its button, the second adds "Cancel" by Escape. An option
    // run twice, or one run along with the cancel entry, would make the list longer.
    EXPECT_EQ(ran, (std::vector<std::string>{"Number", "Cancel"}));
}

// The view models name no anchor: the sheet points at the button the user clicked to open it,
// else at the middle of the window.
TEST_F(DialogServiceTest, OptionsSheetPointsAtWhatWasClicked)
{
    auto button = Button::create();
    button->setFrame({600, 450, 120, 40});
    auto label = std::make_shared<Label>();
    // In the window the label covers x 610 to 670 and y 460 to 480, so the click at (620, 465)
    // lands on the label inside the button. The expected anchor is still the whole button.
    label->setFrame({10, 10, 60, 20});
    button->addSubview(label);
    root->view().addSubview(button);
    window->layoutIfNeeded();
    mvvm::OptionsSheet sheet;
    sheet.Options = {{"Name", {}}};
    // A 2 by 2 rectangle around (400, 300), the middle of the window.
    const Rect middle{399, 299, 2, 2};
    // The case without a click has to run first, while this window has not yet received a touch.
    for (const auto& [click, anchor] : std::vector<std::pair<std::optional<Point>, Rect>>{
             {std::nullopt, middle}, {Point{620, 465}, Rect{600, 450, 120, 40}}}) {
        if (click) {
            window->sendTouch(7, TouchPhase::Began, *click, time);
            window->sendTouch(7, TouchPhase::Ended, *click, time + 0.05);
            time += 1;
        }
        dialogs->ShowOptionsSheet(sheet);
        settle();
        ASSERT_NE(shownAlert(), nullptr);
        auto* popover = shownAlert()->popoverPresentationController();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->sourceRect, anchor);
        // Above the button: the popover stays inside the window.
        const Rect shown = shownAlert()->view().frameInRoot();
        EXPECT_GE(shown.minY(), 0);
        EXPECT_LE(shown.maxY(), window->bounds().maxY());
        // Closes the sheet so that the next round starts with nothing presented.
        key("Escape");
    }
}

TEST_F(DialogServiceTest, LoadingBlocksTouchesUntilHidden)
{
    auto button = Button::create();
    button->setFrame({10, 10, 100, 40});
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    root->view().addSubview(button);
    // Presses (50, 30), inside the button, which covers x 10 to 110 and y 10 to 50. Nothing is
    // settled here: the counts below are checked straight after the touches.
    auto tap = [&] {
        window->sendTouch(1, TouchPhase::Began, {50, 30}, time);
        window->sendTouch(1, TouchPhase::Ended, {50, 30}, time + 0.05);
        time += 1;
    };
    dialogs->ShowLoading("Loading channels", mvvm::LoadingMask::Default);
    ASSERT_NE(dialogs->loadingOverlay(), nullptr);
    // The box has no final frame until a layout pass has run.
    window->layoutIfNeeded();
    const Rect box = dialogs->loadingOverlay()->box().frame();
    EXPECT_NEAR(box.midX(), 400, 1);
    EXPECT_NEAR(box.midY(), 300, 1);
    EXPECT_TRUE(dialogs->loadingOverlay()->spinner().isAnimating());
    tap();
    EXPECT_EQ(taps, 0);
    dialogs->HideLoading();
    EXPECT_EQ(dialogs->loadingOverlay(), nullptr);
    tap();
    EXPECT_EQ(taps, 1);
    // With the None mask the indicator is shown but touches pass through it, so the count goes
    // from 1 to 2.
    dialogs->ShowLoading(std::nullopt, mvvm::LoadingMask::None);
    tap();
    EXPECT_EQ(taps, 2);
}

// The loading indicator of work the user may stop: its button stops it, once, while the rest of
// the window stays covered.
TEST_F(DialogServiceTest, TheCancelButtonOfTheLoadingIndicatorStopsTheWorkOnce)
{
    int cancels = 0;
    dialogs->ShowCancellableLoading("Loading the playlist", "Cancel", [&] { ++cancels; });
    window->layoutIfNeeded();
    auto* overlay = dialogs->loadingOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->cancelButton(), nullptr);
    EXPECT_EQ(overlay->cancelButton()->currentTitle(), "Cancel");
    // Kept as a copy, so the later presses can aim at the same spot whatever has become of the
    // button.
    const Rect r = overlay->cancelButton()->frameInRoot();
    EXPECT_TRUE(overlay->box().frameInRoot().contains({r.midX(), r.midY()}));
    auto press = [&](Point at) {
        window->sendTouch(1, TouchPhase::Began, at, time);
        window->sendTouch(1, TouchPhase::Ended, at, time + 0.05);
        time += 1;
        settle();
    };
    // A point outside the box: the covered window must not take it for a cancel.
    press({20, 20});
    EXPECT_EQ(cancels, 0);
    press({r.midX(), r.midY()});
    EXPECT_EQ(cancels, 1);
    // The same spot again must not call the handler a second time.
    press({r.midX(), r.midY()});
    EXPECT_EQ(cancels, 1);
    dialogs->HideLoading();
    EXPECT_EQ(dialogs->loadingOverlay(), nullptr);
}

TEST_F(DialogServiceTest, NoticesFadeAfterTheirTimeAndReplaceEachOther)
{
    dialogs->Toast("Copied", base::TimeSpan::FromSeconds(2));
    ASSERT_NE(dialogs->notice(), nullptr);
    EXPECT_EQ(dialogs->notice()->message(), "Copied");
    // 1.5 s is within the 2 s asked for, so the notice is still in the window and fully opaque.
    advance(1.5);
    EXPECT_EQ(dialogs->notice()->superview(), window.get());
    EXPECT_NEAR(dialogs->notice()->alpha(), 1, 1e-9);
    // Now 2.5 s have passed, beyond the 2 s; the next half second leaves time for the fade to end.
    advance(1);
    advance(0.5);
    EXPECT_EQ(dialogs->notice(), nullptr);

    dialogs->ShowNotice("Saved", 1);
    // Used below only to compare addresses, never dereferenced, since the second notice may
    // already have replaced this one.
    auto* first = dialogs->notice();
    dialogs->ShowNotice("Failed", 3);
    ASSERT_NE(dialogs->notice(), first);
    EXPECT_EQ(dialogs->notice()->style(), NoticeStyle::Error);
    advance(0.5);
    std::size_t notices = 0;
    // Counts the notices in the window itself, as the service's pointer would not reveal an old
    // one left behind. The half second before gives the replaced notice time to leave.
    for (auto& v : window->subviews())
        notices += dynamic_cast<NoticeView*>(v.get()) != nullptr;
    EXPECT_EQ(notices, 1u);
}

} // namespace
} // namespace tavlo::ui
