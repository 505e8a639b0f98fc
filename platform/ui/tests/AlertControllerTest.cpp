/*
 * Drives alerts and action sheets with key events, typed text and touches sent to the window, then
 * checks which handlers ran and whether the dialog has gone. The fixture shows a plain root
 * controller and builds a dialog with three actions whose handlers append their titles to
 * `chosen`. Presenting, pressing a key and tapping all end by running the clock forward, so the
 * checks see a settled dialog and not one in mid-animation.
 */
#include "platform/ui/dialogs/AlertController.h"

#include "ControllerTestSupport.h"
#include "platform/ui/Button.h"

namespace tavlo::ui {
namespace {

class AlertControllerTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        root = make("root");
        host->setRootViewController(root);
        window->layoutIfNeeded();
    }
    std::shared_ptr<AlertController> alert(AlertControllerStyle style)
    {
        auto controller =
            AlertController::create("Delete playlist?", "It cannot be undone.", style);
        // The tests rely on this order: index 1 is Delete, and the last action is Cancel until a
        // test adds another.
        for (auto [title, kind] : {std::pair{"Keep", AlertActionStyle::Default},
                                   std::pair{"Delete", AlertActionStyle::Destructive},
                                   std::pair{"Cancel", AlertActionStyle::Cancel}})
            controller->addAction(AlertAction::create(
                title, kind, [this](AlertAction& a) { chosen.push_back(a.title()); }));
        return controller;
    }
    void present(const std::shared_ptr<ViewController>& controller)
    {
        root->presentViewController(controller, true);
        settle();
    }
    // Sixty steps of a thirtieth make two seconds, taken in small steps as frames would be. The
    // layout at the end brings frames up to date before a test reads them.
    void settle()
    {
        for (int i = 0; i < 60; ++i)
            advance(1.0 / 30);
        window->layoutIfNeeded();
    }
    void key(const std::string& name, bool shift = false)
    {
        KeyEvent event;
        event.key = name;
        event.shift = shift;
        window->sendKey(event);
        settle();
    }
    void tap(Point p)
    {
        window->sendTouch(1, TouchPhase::Began, p, time);
        window->sendTouch(1, TouchPhase::Ended, p, time + 0.05);
        // Moves a whole second on, so the timestamps of successive taps keep rising and lie well
        // apart.
        time += 1;
        settle();
    }
    std::shared_ptr<testing::LoggingController> root;
    std::vector<std::string> chosen;
    double time = 0;
};

TEST_F(AlertControllerTest, KeysChooseTheActions)
{
    struct Case {
        AlertControllerStyle style;
        std::vector<std::string> keys;
        std::string expected;
    };
    // In an alert, Return alone gives Keep, and the arrows wrap around: three times Down from Keep
    // passes Delete and Cancel and is back at Keep, while Up goes straight to Cancel. An action
    // sheet needs one Down to reach Keep.
    const std::vector<Case> cases{
        {AlertControllerStyle::Alert, {"Return"}, "Keep"},
        {AlertControllerStyle::Alert, {"Escape"}, "Cancel"},
        {AlertControllerStyle::Alert, {"Down", "Return"}, "Delete"},
        {AlertControllerStyle::Alert, {"Down", "Down", "Down", "Return"}, "Keep"},
        {AlertControllerStyle::Alert, {"Up", "Return"}, "Cancel"},
        {AlertControllerStyle::ActionSheet, {"Escape"}, "Cancel"},
        {AlertControllerStyle::ActionSheet, {"Down", "Return"}, "Keep"},
    };
    for (const auto& c : cases) {
        chosen.clear();
        auto controller = alert(c.style);
        present(controller);
        ASSERT_EQ(root->presentedViewController(), controller.get());
        for (const auto& k : c.keys)
            key(k);
        // Comparing the whole list also shows that one handler ran, and ran once.
        EXPECT_EQ(chosen, std::vector<std::string>{c.expected});
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(AlertControllerTest, TappingAButtonRunsItsHandlerAfterTheAlertIsGone)
{
    auto controller = alert(AlertControllerStyle::Alert);
    bool goneWhenRun = false;
    // This action comes after Cancel, which is why actions().back() finds its button below. Its
    // handler records whether the root still presents something at the moment it runs.
    controller->addAction(
        AlertAction::create("Later", AlertActionStyle::Default, [&](AlertAction&) {
            goneWhenRun = root->presentedViewController() == nullptr;
        }));
    present(controller);
    Button* later = controller->buttonFor(*controller->actions().back());
    ASSERT_NE(later, nullptr);
    const Rect r = later->frameInRoot();
    tap({r.midX(), r.midY()});
    EXPECT_TRUE(goneWhenRun);
    // The fixture's own handlers stayed silent, so the tap reached no other action.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(AlertControllerTest, ActionSheetIsAPopoverWhenWideAndABottomListWhenNarrow)
{
    // The popover gets a raw pointer to this view, which the local and the root's view keep alive
    // for both halves of the test.
    auto anchor = std::make_shared<View>(Rect{600, 40, 80, 30});
    root->view().addSubview(anchor);
    auto sheet = alert(AlertControllerStyle::ActionSheet);
    sheet->popoverPresentationController()->sourceView = anchor.get();
    present(sheet);
    EXPECT_TRUE(sheet->isShownAsPopover());
    // The cancel action has no button in a popover; a click beside it cancels.
    EXPECT_EQ(sheet->buttonFor(*sheet->actions().back())->superview(), nullptr);
    tap({50, 500});
    EXPECT_EQ(chosen, std::vector<std::string>{"Cancel"});
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The window is now narrow, so the sheet becomes a list although it still has a source view.
    resize(375, 667);
    chosen.clear();
    auto narrow = alert(AlertControllerStyle::ActionSheet);
    narrow->popoverPresentationController()->sourceView = anchor.get();
    present(narrow);
    EXPECT_FALSE(narrow->isShownAsPopover());
    Button* cancel = narrow->buttonFor(*narrow->actions().back());
    const Rect r = cancel->frameInRoot();
    EXPECT_GT(r.minY(), 667 - 80); // the cancel button sits at the bottom
    Button* destroy = narrow->buttonFor(*narrow->actions()[1]);
    const Rect d = destroy->frameInRoot();
    // Delete's lower edge lies above Cancel's upper edge, so the two do not overlap.
    EXPECT_LT(d.maxY(), r.minY());
    tap({d.midX(), d.midY()});
    EXPECT_EQ(chosen, std::vector<std::string>{"Delete"});
}

TEST_F(AlertControllerTest, TextFieldsTakeTypingAndReturnChoosesThePreferredAction)
{
    auto controller = AlertController::create("Rename", std::nullopt, AlertControllerStyle::Alert);
    controller->addTextField([](TextField& field) { field.setPlaceholder("Name"); });
    std::string answer;
    // Cancel is added first, so Return choosing OK shows that the choice does not simply fall on
    // the first action.
    controller->addAction(AlertAction::create("Cancel", AlertActionStyle::Cancel));
    // The controller is captured by reference; a copied shared pointer would make it own itself
    // through its action.
    controller->addAction(AlertAction::create("OK", AlertActionStyle::Default, [&](AlertAction&) {
        answer = controller->textFields().front()->text();
    }));
    present(controller);
    // The field has the focus as soon as the alert is up, so the text below arrives without a tap.
    EXPECT_EQ(window->firstResponder(), controller->textFields().front().get());
    window->sendText("Sports");
    key("Return");
    EXPECT_EQ(answer, "Sports");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
} // namespace tavlo::ui
