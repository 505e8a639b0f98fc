/*
 * Exercises the search container: a search bar with scopes, one child screen per scope, and a
 * playlist chooser that floats above them. A submitted query or a ticked playlist makes the screen
 * publish a search message, which the fixture receives over the messenger and keeps in published_.
 * Results travel the other way, from the collections in the result models into the child screens.
 * SetUp wires the model, the messenger and the children before it puts the screen in a navigation
 * controller, because the chooser and the keyboard focus depend on the screen really appearing.
 */
#include "app/catalogue/search/SearchParentViewController.h"
#include "app/catalogue/search/LiveSearchViewController.h"
#include "app/catalogue/search/PosterSearchViewController.h"

#include "CatalogueTestSupport.h"
#include "core/viewmodels/content/SearchRequestedMessage.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SearchBar.h"

namespace tavlo::catalogue {
namespace {

using Tile = std::shared_ptr<viewmodels::PlaylistTileItem>;

using testing::Playlist;

// A flat copy of one search message, with playlists reduced to their names so that a test can
// compare them as strings.
struct Published {
    std::vector<std::string> playlists;
    std::string query;
    int kind;
};

class SearchParentViewControllerTest : public shell::testing::ScreenTest {
protected:
    // The base set-up comes first. The model is then filled completely before the screen is built
    // from it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        model_.Sender = this;
        model_.Messenger = messenger_;
        model_.ChooserItems->AddRange({Playlist("News"), Playlist("Sports")});
        // The event is captured by value, so the command raises the very event the model holds
        // without going through the fixture.
        auto toggle = model_.ChooserToggleRequested;
        model_.ToggleChooserCommand =
            std::make_shared<mvvm::Command<>>([toggle] { toggle->Raise(); });
        // Kept in a member so that messages are received for the whole test.
        subscription_ = messenger_->Subscribe<viewmodels::SearchRequestedMessage>(
            [this](const viewmodels::SearchRequestedMessage& message) {
                Published published{{}, message.Query, message.Kind};
                // The name is dereferenced without a check, so each playlist put in the chooser
                // needs one.
                for (const auto& playlist : message.Playlists)
                    published.playlists.push_back(*models::PlaylistName(playlist));
                published_.push_back(published);
            });
        live_ = std::make_shared<LiveSearchViewController>(liveResults_, Services());
        films_ = std::make_shared<VodSearchViewController>(filmResults_, Services());
        // No test fills series results, so this child gets a model of its own that nothing else
        // refers to.
        series_ = std::make_shared<TvSerieSearchViewController>(SearchResultsModel{}, Services());
        // The position in this list is the scope index: 0 live, 1 films, 2 series. The plain
        // controller at index 3 belongs to no scope used here and should stay hidden.
        screen_ = std::make_shared<SearchParentViewController>(
            model_, Services(),
            std::vector<std::shared_ptr<ui::ViewController>>{
                live_, films_, series_, std::make_shared<ui::ViewController>()});
        navigation_controller_ = std::make_shared<ui::NavigationController>(screen_);
        host_->setRootViewController(navigation_controller_);
        Settle();
    }
    // Setting the text starts no search by itself here; the click handler is called directly to
    // submit it.
    void Submit(const std::string& text)
    {
        screen_->SearchBar().setText(text);
        screen_->OnSearchButtonClicked(screen_->SearchBar());
    }
    // Same order as the children, so the single false value stands at the index of the scope on
    // show. A screen with fewer than four children reports the fourth as hidden.
    std::vector<bool> Hidden() const
    {
        return {live_->view().isHidden(), films_->view().isHidden(), series_->view().isHidden(),
                screen_->children().size() > 3 ? screen_->children()[3]->view().isHidden() : true};
    }

    SearchContainerModel model_;
    std::shared_ptr<base::Messenger> messenger_ = std::make_shared<base::Messenger>();
    SearchResultsModel liveResults_;
    SearchResultsModel filmResults_;
    std::shared_ptr<LiveSearchViewController> live_;
    std::shared_ptr<VodSearchViewController> films_;
    std::shared_ptr<TvSerieSearchViewController> series_;
    std::shared_ptr<SearchParentViewController> screen_;
    std::shared_ptr<ui::NavigationController> navigation_controller_;
    std::vector<Published> published_;
    base::Subscription subscription_;
};

TEST_F(SearchParentViewControllerTest, EachScopePublishesItsKindWithTheTrimmedQuery)
{
    // The kind is the scope plus two: scope 0 publishes 2, scope 1 publishes 3 and scope 2
    // publishes 4. The scope is read when the query is submitted, so setting the index is enough.
    for (int scope = 0; scope < 3; ++scope) {
        SCOPED_TRACE(scope);
        screen_->SearchBar().setSelectedScopeButtonIndex(scope);
        Submit("  news  ");
        ASSERT_EQ(published_.size(), std::size_t(scope + 1));
        EXPECT_EQ(published_.back().query, "news");
        EXPECT_EQ(published_.back().kind, scope + 2);
        EXPECT_TRUE(published_.back().playlists.empty()) << "sent even with no playlist ticked";
    }
    // Trimming leaves nothing of this query, so the count stays at the three messages from the
    // loop.
    Submit("   ");
    EXPECT_EQ(published_.size(), 3u) << "a blank query publishes nothing";
}

TEST_F(SearchParentViewControllerTest, TheFieldTakesTheKeysEachTimeTheScreenShows)
{
    auto& field = screen_->SearchBar().searchTextField();
    EXPECT_TRUE(field.isFirstResponder()) << "on opening";
    // Any pushed controller will do, since covering the screen is what takes the focus away.
    navigation_controller_->pushViewController(std::make_shared<ui::ViewController>(), false);
    Settle();
    EXPECT_FALSE(field.isFirstResponder()) << "while a result's screen shows";
    navigation_controller_->popViewController(false);
    Settle();
    EXPECT_TRUE(field.isFirstResponder()) << "on coming back";
}

TEST_F(SearchParentViewControllerTest, TheScopeShowsOnlyItsResultsAndDoesNotSearchAgain)
{
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, true, true, true}));
    screen_->SearchBar().setSelectedScopeButtonIndex(2);
    // The index is set and the change is raised as two steps, so the screen's handler runs with
    // the bar already at the new scope.
    screen_->SearchBar().selectedScopeButtonIndexDidChange.Raise(2);
    EXPECT_EQ(Hidden(), (std::vector<bool>{true, true, false, true}));
    // Changing scope swaps the visible results but publishes no message, even though the kind
    // would differ.
    EXPECT_TRUE(published_.empty());
}

TEST_F(SearchParentViewControllerTest, ALaterAppearanceShowsTheSelectedScopesResults)
{
    // A scope other than the first is chosen, because an appearance that went back to scope 0
    // would otherwise go unnoticed.
    screen_->SearchBar().setSelectedScopeButtonIndex(1);
    screen_->SearchBar().selectedScopeButtonIndexDidChange.Raise(1);
    auto detail = std::make_shared<ui::ViewController>();
    navigation_controller_->pushViewController(detail, false);
    Settle();
    navigation_controller_->popViewController(false);
    Settle();
    EXPECT_EQ(screen_->SearchBar().selectedScopeButtonIndex(), 1);
    EXPECT_EQ(Hidden(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(SearchParentViewControllerTest, TickingAPlaylistSearchesAgainWithTheSameQuery)
{
    // This publishes the first message, with no playlists. Ticking row 1, Sports, should then
    // publish a second one with the text still in the bar.
    Submit("sport");
    screen_->Chooser().ToggleVisibility();
    // Time moves on so that the chooser is open before a row in it is tapped.
    advance(0.3);
    screen_->Chooser().Table().userSelectRow({0, 1});
    ASSERT_EQ(published_.size(), 2u);
    EXPECT_EQ(published_[1].query, "sport");
    EXPECT_EQ(published_[1].playlists, std::vector<std::string>{"Sports"});

    screen_->SearchBar().setText("");
    screen_->Chooser().Table().userSelectRow({0, 0});
    EXPECT_EQ(published_.size(), 2u) << "no query, no search";
}

TEST_F(SearchParentViewControllerTest, TheChooserFloatsInTheNavigationViewAndGoesWithTheScreen)
{
    auto& chooser = screen_->Chooser();
    // The chooser's parent is the navigation controller's view and not the screen's own, so it
    // would not leave with the screen unless the screen removed it.
    EXPECT_EQ(chooser.superview(), &navigation_controller_->view());
    EXPECT_TRUE(chooser.isHidden());
    screen_->ChooserButton().trigger();
    advance(0.3);
    // Frames are settled by layout, so it has to run before the size is read.
    window_->layoutIfNeeded();
    EXPECT_FALSE(chooser.isHidden());
    EXPECT_DOUBLE_EQ(chooser.frame().width(), 280);
    EXPECT_DOUBLE_EQ(chooser.frame().height(), 280);
    screen_->ChooserButton().trigger();
    advance(0.3);
    EXPECT_TRUE(chooser.isHidden());

    // Shown again, the screen still toggles once per tap.
    navigation_controller_->pushViewController(std::make_shared<ui::ViewController>(), false);
    Settle();
    navigation_controller_->popViewController(false);
    Settle();
    // A tap handler added again on each appearance would toggle twice here and leave the chooser
    // hidden.
    screen_->ChooserButton().trigger();
    advance(0.3);
    EXPECT_FALSE(chooser.isHidden());
}

TEST_F(SearchParentViewControllerTest, APoppedSearchScreenTakesItsChooserAlong)
{
    // The search screen is pushed on a plain root this time, because a root controller cannot be
    // popped.
    auto navigation =
        std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    host_->setRootViewController(navigation);
    Settle();
    auto search = std::make_shared<SearchParentViewController>(
        model_, Services(), std::vector<std::shared_ptr<ui::ViewController>>{});
    // Loads the view without showing it, which creates the chooser while there is still no
    // navigation view to hold it.
    search->view();
    EXPECT_EQ(search->Chooser().superview(), nullptr) << "no container before it shows";
    navigation->pushViewController(search, false);
    Settle();
    EXPECT_EQ(search->Chooser().superview(), &navigation->view());
    navigation->popViewController(false);
    Settle();
    // The local pointer still owns the search screen, so the chooser was removed by the screen
    // going away and not by its destruction.
    EXPECT_EQ(search->Chooser().superview(), nullptr);
}

TEST_F(SearchParentViewControllerTest, ResultsFormOneSectionPerGroupIdentifierSortedByTitle)
{
    const auto news = base::Guid::NewGuid();
    const auto arts = base::Guid::NewGuid();
    auto result = [](const char* title, base::Guid group, const char* groupTitle) {
        // Each result carries its own copy of the group, as results loaded one by one do.
        return std::make_shared<SearchResultItem>(
            SearchResultItem{title, "", SearchResultGroup{group, groupTitle}, std::any()});
    };
    // News arrives first but Arts sorts before it, so section 0 holds Arte and section 1 holds BBC
    // and CNN. Comparing group copies by anything but the identifier could split News in two.
    liveResults_.Results->AddRange(
        {result("BBC", news, "News"), result("Arte", arts, "Arts"), result("CNN", news, "News")});
    window_->layoutIfNeeded();
    auto& table = live_->Table();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(live_->ResultAt({1, 0})->Title, "BBC");
    EXPECT_EQ(live_->ResultAt({1, 1})->Title, "CNN");

    // Only the groups are sorted. Family comes before Horror, but within Family the films keep
    // their arrival order, so Cars stays behind Up at row 1.
    filmResults_.Results->AddRange({result("Up", news, "Family"), result("Alien", arts, "Horror"),
                                    result("Cars", news, "Family")});
    // Brings the film results on show, so that the layout below covers their collection view
    // before it is read.
    screen_->SearchBar().selectedScopeButtonIndexDidChange.Raise(1);
    window_->layoutIfNeeded();
    EXPECT_EQ(films_->Collection().numberOfSections(), 2);
    EXPECT_EQ(films_->ResultAt({0, 1})->Title, "Cars");
    EXPECT_EQ(films_->ResultAt({1, 0})->Title, "Alien");
}

} // namespace
} // namespace tavlo::catalogue
