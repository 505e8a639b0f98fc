/*
 * Checks that a navigation controller and a search screen take their colours from the registered
 * scheme and that search bar events reach the screen's hooks. The scheme is shared state, so each
 * test that needs one registers it before loading the views, and the fixture clears it afterwards.
 * The search screen records its events as text, in order.
 */
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "ui/kit/controllers/BaseSearchBarViewController.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/controllers/NavigationController.h"

namespace tavlo::kit {
namespace {

class DarkScheme : public ColorScheme {
public:
    ui::Color BackgroundColor() const override { return ui::Color::white(0.1); }
    ui::Color SearchBarColor() const override { return ui::Color::systemGreen(); }
    ui::Color PrimaryColor() const override { return ui::Color::white(); }
    ui::Color SecondaryColor() const override { return ui::Color::white(0.6); }
    ui::Color SelectionColor() const override { return ui::Color::white(0.2); }
};

class SearchScreen : public BaseSearchBarViewController {
public:
    std::vector<std::string> events;
    using BaseSearchBarViewController::AttachSearchController;

protected:
    // The text is read from the bar and not from the event's argument, so a test must set it on
    // the bar before raising the event.
    void SearchBarEventA(ui::SearchBar& bar) override { events.push_back("text " + bar.text()); }
    void SearchBarEventB(ui::SearchBar& bar) override { events.push_back("search " + bar.text()); }
    // AttachSearchController puts the search controller on the item returned here.
    ui::NavigationItem* SearchControllerHost() override { return &navigationItem(); }
};

class KitControllersTest : public ui::testing::UiTest {
protected:
    void TearDown() override
    {
        // The registration outlives the test body; without this the next test would start with a
        // scheme it did not ask for.
        ColorScheme::Register(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(KitControllersTest, TheNavigationBackgroundFollowsTheSchemeWhenThereIsOne)
{
    NavigationController plain(std::make_shared<ui::ViewController>());
    // Called for its effect: it loads the view, and the background is checked after that.
    plain.view();
    EXPECT_FALSE(plain.view().backgroundColor().has_value());
    EXPECT_TRUE(plain.navigationBar().prefersLargeTitles);

    ColorScheme::Register(std::make_shared<DarkScheme>());
    NavigationController themed(std::make_shared<ui::ViewController>());
    themed.view();
    EXPECT_EQ(themed.view().backgroundColor(), std::optional(ui::Color::white(0.1)));
}

TEST_F(KitControllersTest, SearchBarEventsReachTheScreenWithTheBar)
{
    ColorScheme::Register(std::make_shared<DarkScheme>());
    SearchScreen screen;
    screen.view();
    auto& bar = screen.SearchControllerInstance()->searchBar();
    EXPECT_EQ(bar.tintColor(), ui::Color::systemGreen());
    EXPECT_FALSE(screen.SearchControllerInstance()->obscuresBackgroundDuringPresentation);

    // Setting the text from code raises no event, as the list below holds just the two raised by
    // hand.
    bar.setText("news");
    bar.textDidChange.Raise("news");
    bar.searchButtonClicked.Raise();
    EXPECT_EQ(screen.events, (std::vector<std::string>{"text news", "search news"}));

    screen.AttachSearchController();
    EXPECT_EQ(screen.navigationItem().searchController(), screen.SearchControllerInstance());
}

} // namespace
} // namespace tavlo::kit
