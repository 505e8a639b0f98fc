/*
 * Runs the live, film and series searches over two stored playlists, with the view models and the
 * messenger resolved from one application registration. A test either publishes a search message,
 * which reaches the view models through the messenger, or hands the message straight to
 * SearchAsync and waits for it. Publishing gives the caller nothing to wait on, so the fixture
 * watches the result collection for a change instead. The rows are then compared by title, group
 * and playlist, and opening one must publish a request with its address and model.
 */
#include "core/viewmodels/search/SearchResultsViewModel.h"
#include "StoredPlaylistsFixture.h"

#include "core/viewmodels/services/OpenRequestPublisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;
using Names = std::vector<std::string>;

// The three result view models as the application registers them, over two stored playlists,
// hearing the searches the search screen publishes on the application's messenger.
class SearchResultsViewModelTest : public testing::StoredPlaylistsTest {
protected:
    SearchResultsViewModelTest()
    {
        // The returned records are kept because a test names them in a message to restrict its
        // search to those playlists.
        home_ = AddPlaylist("Home", testing::kHomePlaylist);
        away_ = AddPlaylist("Away", testing::kAwayPlaylist);
        live_ = app_.Resolve<LiveSearchViewModel>();
        films_ = app_.Resolve<FilmSearchViewModel>();
        series_ = app_.Resolve<SeriesSearchViewModel>();
        messenger_ = app_.Resolve<base::Messenger>();
    }

    // Leaving out the playlists means no restriction: Message("news", 2) finds live entries from
    // both Home and Away.
    SearchRequestedMessage Message(std::string query, std::int32_t kind,
                                   std::vector<models::ServiceRecordK> playlists = {})
    {
        return SearchRequestedMessage(this, std::move(playlists), std::move(query), kind);
    }

    // Publishes the search as the search screen does and waits for `results` to change.
    void Publish(const SearchRequestedMessage& message, const SearchResultsViewModel& results)
    {
        // The subscription is made before publishing, so a change raised during Publish itself is
        // seen too. It is declared after the flag its handler captures by reference and is
        // therefore destroyed before it.
        bool changed = false;
        auto subscription =
            results.Results()->CollectionChanged().Subscribe([&](const auto&) { changed = true; });
        messenger_->Publish(message);
        // A failed ASSERT returns from this helper only, and the calling test goes on to its own
        // checks. The macro also needs the function to return void.
        ASSERT_TRUE(testing::PumpUntil([&] { return changed; }));
    }

    // Sorting frees the comparison from the order in which rows arrive. Expected lists must be
    // written in the same order, so "News Three" comes before "News Two".
    static Names SortedNames(const SearchResultsViewModel& results)
    {
        Names names;
        for (const auto& result : results.Results()->Items())
            names.push_back(result->Title());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The reference points into a row owned by the collection, so use it only while that row is
    // still listed. An unknown title throws, which fails the test where it stands.
    const SearchResult& Found(const SearchResultsViewModel& results, const std::string& title)
    {
        for (const auto& result : results.Results()->Items())
            if (result->Title() == title)
                return *result;
        throw std::runtime_error("not found: " + title);
    }

    models::ServiceRecordK home_;
    models::ServiceRecordK away_;
    std::shared_ptr<LiveSearchViewModel> live_;
    std::shared_ptr<FilmSearchViewModel> films_;
    std::shared_ptr<SeriesSearchViewModel> series_;
    std::shared_ptr<base::Messenger> messenger_;
};

TEST_F(SearchResultsViewModelTest, EachScopeFindsItsOwnKindAndIgnoresTheOthersMessages)
{
    struct Case {
        const char* scope;
        std::int32_t kind;
        SearchResultsViewModel* results;
        Names expected;
    };
    // The word matches without regard to case and anywhere in a title, so "news" also finds "Sport
    // News", whose group is Sport.
    const Case cases[] = {
        {"live", 2, live_.get(), {"News One", "News Three", "News Two", "Sport News"}},
        {"films", 3, films_.get(), {"News Reel"}},
        {"series", 4, series_.get(), {"News Hour S01E02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(c.results->Kind(), c.kind);
        Publish(Message("news", c.kind), *c.results);
        EXPECT_EQ(SortedNames(*c.results), c.expected);
    }
    // Every view model kept the results of its own kind's search through the others' messages,
    // and a message of another kind handed to it directly changes nothing either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        // The word differs from the first search on purpose: none of the expected titles contains
        // "sport", so a view model that ran the foreign message would end with other rows.
        for (const auto& other : cases)
            if (other.kind != c.kind)
                Wait(c.results->SearchAsync(Message("sport", other.kind)));
        EXPECT_EQ(SortedNames(*c.results), c.expected);
    }
}

TEST_F(SearchResultsViewModelTest, ResultsOfOneGroupCarryItsIdentifierAndOtherGroupsTheirOwn)
{
    Publish(Message("news", 2), *live_);
    const auto& first = Found(*live_, "News One");
    const auto& second = Found(*live_, "News Two");
    const auto& away = Found(*live_, "News Three");
    const auto& sport = Found(*live_, "Sport News");
    // Not next to each other in the playlist, still one group.
    ASSERT_TRUE(first.GroupId.has_value());
    // Two empty optionals compare equal, so the identifier has to be known to exist before this
    // comparison says anything.
    EXPECT_EQ(first.GroupId, second.GroupId);
    EXPECT_EQ(first.GroupTitle, "News");
    // The other playlist's group of the same title is another group.
    EXPECT_EQ(away.GroupTitle, "News");
    EXPECT_NE(away.GroupId, first.GroupId);
    EXPECT_EQ(sport.GroupTitle, "Sport");
    EXPECT_NE(sport.GroupId, first.GroupId);
    EXPECT_EQ(first.PlaylistName, "Home");
    EXPECT_EQ(away.PlaylistName, "Away");
}

TEST_F(SearchResultsViewModelTest, TheTickedPlaylistsLimitTheSearch)
{
    struct Case {
        const char* name;
        std::vector<models::ServiceRecordK> playlists;
        Names expected;
    };
    // A record with a name but no stored counterpart: a list that matches no stored playlist must
    // give no rows, not fall back to searching all of them.
    models::ServiceRecordK unstored;
    unstored.Text1 = "Never stored";
    const Case cases[] = {
        {"the second", {away_}, {"News Three"}},
        {"the first", {home_}, {"News One", "News Two", "Sport News"}},
        {"both", {home_, away_}, {"News One", "News Three", "News Two", "Sport News"}},
        {"one never stored", {unstored}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SearchAsync can be waited on directly, so the check does not depend on a change being
        // raised. The last case follows "both", which left four rows, so its empty list shows that
        // old results are cleared.
        Wait(live_->SearchAsync(Message("news", 2, c.playlists)));
        EXPECT_EQ(SortedNames(*live_), c.expected);
    }
}

TEST_F(SearchResultsViewModelTest, OpeningAResultHandsItsEntryToTheApplication)
{
    std::vector<OpenRequest> opened;
    auto subscription = messenger_->Subscribe<OpenItemMessage>(
        [&](const OpenItemMessage& message) { opened.push_back(message.Request()); });
    Publish(Message("reel", 3), *films_);
    ASSERT_EQ(films_->Results()->Count(), 1u);
    // The row travels in a std::any, which can only be read back as the exact type put in, so the
    // collection's own element is passed unchanged.
    Wait(films_->OpenCommand()->ExecuteAsync(std::any(films_->Results()->Items()[0])));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Address, "http://home.test/movie/reel.mp4");
    ASSERT_TRUE(opened[0].Model.has_value());
    EXPECT_EQ(models::Name(*opened[0].Model), "News Reel");
}

} // namespace
} // namespace tavlo::viewmodels
