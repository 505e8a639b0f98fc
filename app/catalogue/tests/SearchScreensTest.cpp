/*
 * Connects the search screens to the application's search view models and checks both directions
 * of that link. Results added to a view model must appear as grouped rows, and a selected row must
 * come back through the view model as a request to the opener. The second test goes through the
 * registry instead: it registers the screens with a service provider, builds one from its entry
 * and checks its children and chooser. The view models of a test share one messenger and one
 * opener, so requests end up in a single list.
 */
#include "app/catalogue/SearchScreens.h"

#include "CatalogueTestSupport.h"
#include "app/catalogue/search/LiveSearchViewController.h"
#include "app/catalogue/search/PosterSearchViewController.h"
#include "app/catalogue/search/SearchParentViewController.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/base/Messenger.h"
#include "platform/di/ServiceCollection.h"

namespace tavlo::catalogue {
namespace {

using viewmodels::SearchResult;

// Completes at once and keeps each request, so a test can see what would have been opened.
class RecordingOpener : public viewmodels::IOpenService {
public:
    async::Task<void> OpenAsync(viewmodels::OpenRequest request, async::CancellationToken) override
    {
        Requests.push_back(std::move(request));
        co_return;
    }
    std::vector<viewmodels::OpenRequest> Requests;
};

// The stream address ends in the name, which lets a test tell from an opened address which result
// it came from.
std::shared_ptr<SearchResult> Found(const char* name, const base::Guid& group,
                                    const char* groupTitle)
{
    auto result = std::make_shared<SearchResult>();
    models::Name(result->Entry) = name;
    models::StreamAddress(result->Entry) = std::string("http://streams.test/") + name;
    result->GroupId = group;
    result->GroupTitle = groupTitle;
    result->PlaylistName = "Home";
    return result;
}

// The search screens bound to the application's search view models through the adapters the
// registration uses.
class SearchScreensTest : public shell::testing::ScreenTest {
protected:
    // The search view models take the same constructor arguments, so one template makes whichever
    // the test needs.
    template <typename TResults> std::shared_ptr<TResults> Results()
    {
        return std::make_shared<TResults>(loggers_, navigation_, nullptr, messenger_, opener_);
    }

    std::shared_ptr<base::Messenger> messenger_ = std::make_shared<base::Messenger>();
    std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
};

TEST_F(SearchScreensTest, TheResultScreenFollowsItsViewModelGroupedByIdentifierAndOpensThroughIt)
{
    auto results = Results<viewmodels::LiveSearchViewModel>();
    auto screen =
        std::make_shared<LiveSearchViewController>(SearchResultsModelOf(results), Services());
    Show(screen);
    const auto news = base::Guid::NewGuid();
    const auto sport = base::Guid::NewGuid();
    // Each result holds its own copy of the group: one group all the same.
    results->Results()->AddRange({Found("News One", news, "News"), Found("Match", sport, "Sport"),
                                  Found("News Two", news, "News")});
    Settle();
    auto& table = screen->Table();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    // Row 1 of section 0 is the third result added, because Match went to the Sport section. A row
    // index used directly on the collection would return Match.
    const auto first = screen->ResultAt({0, 1});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Title, "News Two");
    // The subtitle is the name of the playlist the result was found in.
    EXPECT_EQ(first->Subtitle, "Home");
    EXPECT_EQ(first->Group.Title, "News");

    screen->didSelectRow(table, {0, 1});
    // Opening is asynchronous, so the main queue has to run dry before the requests are counted.
    shell::testing::RunMainUntilIdle();
    ASSERT_EQ(opener_->Requests.size(), 1u);
    EXPECT_EQ(opener_->Requests[0].Address, "http://streams.test/News Two");

    // Clearing has to take the sections away too, not just leave them without rows.
    results->Results()->Clear();
    Settle();
    EXPECT_EQ(table.numberOfSections(), 0);
}

TEST_F(SearchScreensTest, TheRegisteredSearchScreenHoldsOneResultScreenPerScope)
{
    // The three result view models must be registered before Build, since the provider made from
    // this collection is what the screen registration receives.
    di::ServiceCollection services;
    services.AddInstance<viewmodels::LiveSearchViewModel>(
        Results<viewmodels::LiveSearchViewModel>());
    services.AddInstance<viewmodels::FilmSearchViewModel>(
        Results<viewmodels::FilmSearchViewModel>());
    services.AddInstance<viewmodels::SeriesSearchViewModel>(
        Results<viewmodels::SeriesSearchViewModel>());
    auto provider = services.Build();
    ui::ViewControllerRegistry registry;
    RegisterSearchScreens(registry, Services(), provider);
    // Entries are looked up by view model type, and the factory then gets the view model that the
    // screen is to show.
    const auto* entry = registry.find(typeid(viewmodels::SearchViewModel));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->attribute.kind, ui::PresentationKind::Push);

    auto search =
        std::make_shared<viewmodels::SearchViewModel>(loggers_, navigation_, nullptr, messenger_);
    auto screen = std::dynamic_pointer_cast<SearchParentViewController>(entry->factory(search));
    ASSERT_NE(screen, nullptr);
    Show(screen);
    // Children that declare no kind are skipped. The order matters: scope 0 must find kind 2,
    // scope 1 kind 3 and scope 2 kind 4.
    std::vector<int> kinds;
    for (const auto& child : screen->children())
        if (const auto* declaring = dynamic_cast<const SearchChild*>(child.get()))
            kinds.push_back(declaring->ChildKind());
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 4}));
    // The toggle the view model raises reaches the screen's chooser.
    const bool hidden = screen->Chooser().isHidden();
    // The result is compared with the state before the command, so the check holds whether the
    // chooser starts open or closed.
    search->ToggleChooserCommand()->Execute();
    Settle();
    EXPECT_NE(screen->Chooser().isHidden(), hidden);
}

} // namespace
} // namespace tavlo::catalogue
