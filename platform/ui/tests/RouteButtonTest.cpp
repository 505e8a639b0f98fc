/*
 * Drives a route button through one full use: it is hidden without renderers, appears once some
 * are set, shows them in an alert sheet and reports the picked index through rendererChosen.
 * Emptying the list hides it again and resets the active index to -1.
 */
#include "platform/ui/controls/RouteButton.h"

#include "ControllerTestSupport.h"
#include "platform/ui/dialogs/AlertController.h"

namespace tavlo::ui {
namespace {

class RouteButtonTest : public testing::ControllerTest {};

TEST_F(RouteButtonTest, HiddenWithoutRenderersAndReportsTheChosenOne)
{
    auto root = make("root");
    host->setRootViewController(root);
    auto button = RouteButton::create();
    button->presenter = root;
    root->view().addSubview(button);
    EXPECT_TRUE(button->isHidden());
    button->setRenderers({"Living room", "Kitchen"});
    EXPECT_FALSE(button->isHidden());

    std::vector<int> chosen;
    auto sub = button->rendererChosen.Subscribe([&](int i) { chosen.push_back(i); });
    button->showRenderers();
    // Later lines dereference the sheet, hence ASSERT_NE, which ends the test on null.
    auto* sheet = dynamic_cast<AlertController*>(root->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> titles;
    for (auto& a : sheet->actions())
        titles.push_back(a->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"\u2713 This Computer", "Living room", "Kitchen",
                                                "Cancel"}));
    // Row 0 is the local computer, so row 2 is "Kitchen", which is renderer index 1.
    sheet->chooseAction(*sheet->actions()[2]);
    // Thirty steps make one second, time for the sheet to finish before the results are read.
    for (int i = 0; i < 30; ++i)
        advance(1.0 / 30);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(button->activeRenderer(), 1);

    button->setRenderers({});
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->activeRenderer(), -1);
}

} // namespace
} // namespace tavlo::ui
