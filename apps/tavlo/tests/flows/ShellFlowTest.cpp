// The shell as a user meets it: Tavlo starts on the bundled demo, shows the landing screen while
// its start-up runs, then the sidebar with the demo's entries; the side menu opens over it.

#include "AppDriver.h"
#include "app/shell/landing/LandingViewController.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/root/PlaylistOverviewViewController.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

using Menu = shell::MenuViewController<shell::AppMenuViewModel>;

// The labels inside `view` that show text and are on screen.
std::vector<ui::Label*> LabelsIn(const flow::AppDriver& app, const ui::View& view)
{
    std::vector<ui::Label*> labels;
    for (auto* label : app.Views<ui::Label>())
        if (label->isDescendantOf(&view) && !label->text().empty() && app.IsOnScreen(*label))
            labels.push_back(label);
    return labels;
}

// Every label is drawn: its rectangle holds the light pixels of its glyphs.
void ExpectLabelsDrawn(const flow::AppDriver& app, const flow::ScreenImage& image,
                       const std::vector<ui::Label*>& labels)
{
    for (auto* label : labels)
        EXPECT_GT(image.LightPixelsIn(app.VisibleFrame(*label), 120), 15u)
            << "\"" << label->text() << "\" is not drawn in " << image.Path();
}

// The menu button: the button on the leading side of the content's navigation bar.
ui::Button* MenuButton(const flow::AppDriver& app)
{
    ui::Button* leading = nullptr;
    for (auto* bar : app.Views<ui::NavigationBar>()) {
        if (!app.IsOnScreen(*bar))
            continue;
        for (const auto& subview : bar->subviews())
            if (auto* button = dynamic_cast<ui::Button*>(subview.get());
                button && app.IsOnScreen(*button) &&
                (!leading || button->frameInRoot().minX() < leading->frameInRoot().minX()))
                leading = button;
    }
    return leading;
}

TEST(ShellFlowTest, StartsOnTheLandingScreenThenShowsTheDemoInTheSidebar)
{
    flow::AppDriver app;
    // The landing screen is the first screen, before the start-up has run.
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<shell::LandingViewController>(); }));
    const auto landing = app.Screenshot("landing");
    ASSERT_TRUE(landing.Loaded());
    EXPECT_GE(landing.Size().width, 1180);
    EXPECT_GE(landing.Size().height, 820);
    // Its spinner turns in the middle of the dark landing colour, and nothing else is drawn.
    const ui::Point middle{landing.Size().width / 2, landing.Size().height / 2};
    EXPECT_GT(landing.LightPixelsIn({middle.x - 30, middle.y - 30, 60, 60}, 120), 20u);
    EXPECT_EQ(landing.LightPixelsIn({0, 0, landing.Size().width, middle.y - 40}, 120), 0u);

    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_FALSE(sidebar->IsMenuOpen());
    auto* overview = app.Controller<shell::PlaylistOverviewViewController>();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->tableView().numberOfRowsInSection(0), 8);
    // The demo's entries are drawn as rows of text.
    for (const char* name : {"Tavlo News", "Northern Lights", "Orbit"})
        EXPECT_NE(app.ViewShowing(name), nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    const auto root = app.Screenshot("sidebar");
    const auto rows = LabelsIn(app, overview->tableView());
    EXPECT_GE(rows.size(), 8u);
    ExpectLabelsDrawn(app, root, rows);
}

TEST(ShellFlowTest, TheMenuButtonOpensTheSideMenuWithItsEntriesDrawn)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    ASSERT_NE(sidebar, nullptr);
    auto* button = MenuButton(app);
    ASSERT_NE(button, nullptr) << app.DescribeTree();
    // The button sits in the bar's leading corner.
    EXPECT_LT(app.VisibleFrame(*button).minX(), 60);

    app.Click(*button);
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->IsMenuOpen(); }));
    // The menu's rows unfold after it slid in.
    app.Advance(1.0);
    auto* menu = app.Controller<Menu>();
    ASSERT_NE(menu, nullptr);
    const auto entries = LabelsIn(app, menu->view());
    // Downloads stay out of the menu while the downloads switch is off.
    std::vector<std::string> titles;
    for (auto* label : entries)
        titles.push_back(label->text());
    EXPECT_EQ(menu->ViewModel()->EntryList().Count(), 5) << ::testing::PrintToString(titles);
    EXPECT_GE(entries.size(), 5u) << ::testing::PrintToString(titles);
    const auto opened = app.Screenshot("menu-open");
    ExpectLabelsDrawn(app, opened, entries);
    // The menu lies over the content's leading side, the dimmed content beside it.
    const auto menuFrame = app.VisibleFrame(menu->view());
    EXPECT_NEAR(menuFrame.width(), sidebar->MenuWidth(), 1);
    EXPECT_NEAR(menuFrame.minX(), 0, 1);

    // A tap on the dimmed content closes it again.
    app.Click(ui::Point{menuFrame.maxX() + 200, 400});
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));
    const auto closed = app.Screenshot("menu-closed");
    EXPECT_LT(closed.LightPixelsIn(menuFrame), opened.LightPixelsIn(menuFrame));
}

} // namespace
} // namespace tavlo
