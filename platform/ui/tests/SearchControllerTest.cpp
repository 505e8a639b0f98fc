/*
 * Runs a search from the keyboard shortcut to cancel and compares the updater's record with the
 * exact list of expected reports. Keys and text go through the window to its first responder, so
 * focus has to be on the right view before each is sent.
 */
#include "platform/ui/controls/SearchController.h"

#include "ControllerTestSupport.h"

namespace tavlo::ui {
namespace {

class Updates : public SearchResultsUpdating {
public:
    void updateSearchResults(SearchController& controller) override
    {
        // Joins state, text and scope index with spaces, so empty text shows as two spaces in a
        // row.
        seen.push_back((controller.isActive() ? "active " : "inactive ") +
                       controller.searchBar().text() + " " +
                       std::to_string(controller.searchBar().selectedScopeButtonIndex()));
    }
    std::vector<std::string> seen;
};

class SearchControllerTest : public testing::ControllerTest {};

TEST_F(SearchControllerTest, CtrlFActivatesAndTheUpdaterHearsEveryChange)
{
    auto root = make("root");
    host->setRootViewController(root);
    auto results = make("results");
    auto search = std::make_shared<SearchController>(results);
    auto updates = std::make_shared<Updates>();
    search->searchResultsUpdater = updates;
    search->searchBar().setScopeButtonTitles({"Channels", "Films"});
    search->searchBar().setFrame({0, 0, 800, 100});
    root->view().addSubview(search->searchBarPtr());
    search->installFindShortcut(*window);
    window->layoutIfNeeded();
    EXPECT_FALSE(search->isActive());
    EXPECT_FALSE(search->searchBar().showsScopeBar());

    KeyEvent find;
    find.key = "F";
    find.control = true;
    window->sendKey(find);
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(search->searchBar().searchTextField().isFirstResponder());
    EXPECT_TRUE(search->searchBar().showsScopeBar());
    EXPECT_TRUE(search->searchBar().showsCancelButton());
    // Reaches the search field because activation has just focused it.
    window->sendText("bbc");
    window->layoutIfNeeded();
    // Focus must leave the text field first, so that the Right key selects the next scope, 0 to 1.
    window->makeFirstResponder(&search->searchBar().scopeBar());
    KeyEvent right;
    right.key = "Right";
    window->sendKey(right);
    search->searchBar().cancelButtonClicked.Raise();
    EXPECT_FALSE(search->isActive());
    EXPECT_EQ(search->searchBar().text(), "");
    // Cancelling clears the text and deactivates in a single report, and the chosen scope 1 is
    // kept.
    EXPECT_EQ(updates->seen, (std::vector<std::string>{"active  0", "active bbc 0", "active bbc 1",
                                                       "inactive  1"}));
}

} // namespace
} // namespace tavlo::ui
