/*
 * Checks the helpers that put empty, loading and overlay states on a screen. The fixture places a
 * controller's view in a window so that constraints resolve to real frames. Loading panels are
 * looked up by their tag and type when shown but removed by tag, and the tests cover repeated
 * calls, a foreign view with the same tag and a null controller. Frames are read after the window
 * is laid out.
 */
#include "ui/kit/lists/ListStateHelpers.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "ui/kit/lists/LoadingView.h"

namespace tavlo::kit {
namespace {

class ListStateHelpersTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 600});
        controller = std::make_shared<ui::ViewController>();
        controller->view().setFrame({0, 0, 400, 600});
        // The window needs shared ownership of the view, so the pointer is taken from the view
        // itself, which must already be held by a shared pointer.
        window->addSubview(controller->view().shared_from_this());
    }
    // Counts by type and not by tag, so a foreign view carrying the same tag is left out. It looks
    // at direct subviews only.
    std::size_t PanelsInTree()
    {
        std::size_t count = 0;
        for (const auto& subview : controller->view().subviews())
            count += dynamic_cast<LoadingView*>(subview.get()) ? 1 : 0;
        return count;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> controller;
};

TEST_F(ListStateHelpersTest, TheEmptyStateIsALabelInTheListsBackground)
{
    ui::TableView table;
    // A null text selects the fallback text.
    ListStateHelpers::ShowEmptyState(table, nullptr);
    auto* label = dynamic_cast<ui::Label*>(table.backgroundView().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), ListStateHelpers::kEmptyListFallbackText);
    EXPECT_EQ(label->numberOfLines(), 3);

    ListStateHelpers::HideEmptyState(table);
    EXPECT_FALSE(ListStateHelpers::IsShowingEmptyState(table));
}

TEST_F(ListStateHelpersTest, ShowingLoadingTwiceKeepsOneCentredPanel)
{
    auto first = ListStateHelpers::ShowLoading(controller.get(), false);
    auto second = ListStateHelpers::ShowLoading(controller.get(), false);
    window->layoutIfNeeded();

    EXPECT_EQ(first, second);
    EXPECT_EQ(PanelsInTree(), 1u);
    // Centred in 400 by 600: (400 - 150) / 2 = 125 and (600 - 150) / 2 = 225.
    ui::testing::ExpectRectNear(first->frame(), {125, 225, 150, 150});
    EXPECT_EQ(first->layer().cornerRadius(), LoadingView::kCornerRadius);
    EXPECT_TRUE(first->layer().masksToBounds());
}

TEST_F(ListStateHelpersTest, AnotherViewWithTheTagIsNotReusedButIsRemoved)
{
    auto stranger = std::make_shared<ui::View>();
    stranger->setTag(LoadingView::kTag);
    controller->view().addSubview(stranger);

    // The lookup by tag can hit the plain view, which is no LoadingView, so a new panel has to be
    // made instead of returning that one.
    auto panel = ListStateHelpers::ShowLoading(controller.get(), false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelsInTree(), 1u);

    // Removal goes by the tag alone, so the foreign view is taken out as well. Other views should
    // not use this tag.
    ListStateHelpers::HideLoading(controller.get(), false);
    EXPECT_EQ(stranger->superview(), nullptr);
}

TEST_F(ListStateHelpersTest, BlockingFollowsTheFlagsAndIsNotCounted)
{
    ListStateHelpers::ShowLoading(controller.get(), true);
    EXPECT_FALSE(controller->view().isUserInteractionEnabled());
    EXPECT_TRUE(controller->navigationItem().hidesBackButton());
    // Blocks a second time on top of ShowLoading. The single HideLoading below must undo both, as
    // blocking sets flags and keeps no count.
    ListStateHelpers::BlockInteraction(*controller);

    ListStateHelpers::HideLoading(controller.get(), true);
    EXPECT_TRUE(controller->view().isUserInteractionEnabled());
    EXPECT_FALSE(controller->navigationItem().hidesBackButton());
    EXPECT_EQ(controller->view().viewWithTag(LoadingView::kTag), nullptr);
}

TEST_F(ListStateHelpersTest, AMissingControllerShowsAndRemovesNothing)
{
    // Asking to block as well makes sure the null check comes before any use of the controller.
    EXPECT_EQ(ListStateHelpers::ShowLoading(nullptr, true), nullptr);
    ListStateHelpers::HideLoading(nullptr, false);
}

TEST_F(ListStateHelpersTest, RepeatedConstraintPassesInstallThePanelsConstraintsOnce)
{
    auto panel = ListStateHelpers::ShowLoading(controller.get(), false);
    window->layoutIfNeeded();
    // Taken after the first layout, when the panel's constraints are in place; the count is shared
    // by all views, so nothing else may be added before the comparison.
    const auto constraints = ui::LayoutEngine::shared().activeCount();
    for (int i = 0; i < 3; ++i) {
        panel->setNeedsUpdateConstraints();
        window->layoutIfNeeded();
    }
    EXPECT_EQ(ui::LayoutEngine::shared().activeCount(), constraints);
}

TEST_F(ListStateHelpersTest, AFillOverlaySitsBehindTheOtherSubviewsAndFollowsTheEdges)
{
    auto content = std::make_shared<ui::View>();
    controller->view().addSubview(content);
    // Added after the content, yet it must come first among the subviews, which are drawn from
    // front() onwards, so that it does not cover the content.
    auto overlay = ListStateHelpers::AddFillOverlay(controller->view(), ui::Color::black());
    window->layoutIfNeeded();
    EXPECT_EQ(controller->view().subviews().front(), overlay);
    ui::testing::ExpectRectNear(overlay->frame(), {0, 0, 400, 600});
}

} // namespace
} // namespace tavlo::kit
