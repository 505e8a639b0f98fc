/*
 * Runs the film detail source as the application registers it, against a database, and checks when
 * it answers from the store and when it asks the service. Details() completes the registration,
 * builds the application and can point the preferences at the loopback server, so a test calls it
 * before it resolves anything else. The tests then save and search through the returned source and
 * read the server's recorded requests to learn whether the service was asked.
 */
#include "RegisteredAppFixture.h"

#include "core/app/services/ServiceClientSupport.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/LocalStore7.h"
#include "core/data/Mapper.h"
#include "core/viewmodels/content/FilmDetailRegistration.h"
#include "core/viewmodels/services/StoredFilmDetails.h"
#include "net/tests/fake/FakeApiServer.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The film details of the application's registration over a real database file, with and
// without the loopback stand-in of the system's REST service named in the preferences.
class StoredFilmDetailsTest : public ::testing::Test {
protected:
    std::shared_ptr<IFilmDetailSource> Details(bool withService)
    {
        // The order is fixed: registrations go in before Build(), and the preferences can be
        // resolved only after it. The address is written before the source is resolved, so it is
        // there from the source's first use.
        FilmDetailRegistration::AddFilmDetailScreens(app_.Services());
        app_.Build();
        if (withService)
            app_.Resolve<base::Preferences>()->Set(app::ServiceClientSupport::kServiceAddressKey,
                                                   server_.BaseAddress());
        return app_.Resolve<IFilmDetailSource>();
    }

    static ItemDetails Detail(const char* key, const char* title, const char* description)
    {
        ItemDetails detail;
        detail.Key = key;
        detail.Title = title;
        detail.Description = description;
        return detail;
    }

    net::fake::FakeApiServer server_;
    testing::RegisteredApp app_;
};

TEST_F(StoredFilmDetailsTest, AStoredDetailIsFoundByKeyAndByTitleAndSavedAgainInPlace)
{
    auto details = Details(false);
    auto first = Detail("key-1", "Northern Lights", "Auroras over a fishing town.");
    first.Year = 2024;
    // The third link begins with a good web address and is still expected to vanish, so a link
    // with a line break is dropped whole and not cut down to its first line. Of the three links
    // one remains.
    first.Links = {"https://trailers.test/northern", "", "https://a.test/x\nfile:///etc/passwd"};
    const auto stored = Wait(details->SaveAsync(first, {}));
    EXPECT_EQ(stored.Links, std::vector<std::string>{"https://trailers.test/northern"})
        << "an empty link or one spanning lines is not stored";

    const auto byKey = Wait(details->GetByKeyAsync("key-1", {}));
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->Title, "Northern Lights");
    EXPECT_EQ(byKey->Description, "Auroras over a fishing town.");
    EXPECT_EQ(byKey->Year, 2024);
    EXPECT_EQ(byKey->Links, stored.Links);
    EXPECT_FALSE(Wait(details->GetByKeyAsync("key-2", {})));
    // An empty key is a plain miss and does not throw.
    EXPECT_FALSE(Wait(details->GetByKeyAsync("", {})));

    const auto byTitle =
        Wait(details->SearchAsync("northern lights", std::nullopt, std::nullopt, {}));
    ASSERT_TRUE(byTitle) << "titles match without regard to case";
    EXPECT_EQ(byTitle->Key, "key-1");
    EXPECT_FALSE(Wait(details->SearchAsync("Southern Lights", std::nullopt, std::nullopt, {})));
    // A title is a bound value, never part of the statement.
    EXPECT_FALSE(Wait(details->SearchAsync("x' OR '1'='1", std::nullopt, std::nullopt, {})));

    // Saved again under its key, the one record is replaced.
    Wait(details->SaveAsync(Detail("key-1", "Northern Lights", "Revised."), {}));
    EXPECT_EQ(Wait(details->GetByKeyAsync("key-1", {}))->Description, "Revised.");
    // A lookup by key would not reveal a second record under the same key, so the rows are counted
    // through a store of the test's own over the same database provider.
    auto store = std::make_shared<data::LocalStore7>(app_.Resolve<data::DatabaseProvider>(),
                                                     app_.Resolve<data::Mapper>());
    EXPECT_EQ(Wait(store->GetAllAsync()).size(), 1u);
    // The misses above also had to end without a request.
    EXPECT_TRUE(server_.Requests().empty()) << "no service is configured";
}

TEST_F(StoredFilmDetailsTest, WhatIsNotStoredIsAskedOfTheConfiguredService)
{
    auto details = Details(true);
    // The stored title is searched first, while the server could answer, to show that the store
    // takes precedence.
    Wait(details->SaveAsync(Detail("key-1", "Northern Lights", "Stored."), {}));
    EXPECT_EQ(
        Wait(details->SearchAsync("Northern Lights", std::nullopt, std::nullopt, {}))->Description,
        "Stored.");
    EXPECT_TRUE(server_.RequestsTo("/api/v1/items").empty()) << "a stored detail is enough";

    // An empty answers list leaves the reply to the fake server itself. The askedId is the id
    // parameter the server must receive, and an absent title2 means that the search has to find
    // nothing.
    struct ServiceCase {
        const char* name;
        std::string title;
        std::optional<std::string> episode, season;
        std::vector<net::fake::Answer> answers;
        std::string askedId;
        std::optional<std::string> title2;
        std::vector<std::string> links;
    };
    // The episode comes before the season in the fields but after it in the query: episode 5 and
    // season 2 turn "Orbit" into "Orbit S2E5", without zero padding. A file address costs the
    // result only its link, so "Dusk" is still found. An unknown item and a server error both end
    // as an empty result, not as an exception.
    const ServiceCase cases[] = {
        {"Answered", "Harbour", std::nullopt, std::nullopt, {}, "Harbour", "Item Harbour", {}},
        {"Episode", "Orbit", "5", "2", {}, "Orbit S2E5", "Item Orbit S2E5", {}},
        {"WebLink",
         "Dusk",
         std::nullopt,
         std::nullopt,
         {{200, R"({"id":"d","name":"Dusk","address":"https://trailers.test/dusk","group":"en"})"}},
         "Dusk",
         "Dusk",
         {"https://trailers.test/dusk"}},
        {"NotAWebLink",
         "Dusk",
         std::nullopt,
         std::nullopt,
         {{200,
           R"({"id":"d","name":"Dusk","address":"file:///home/user/.ssh/id_rsa","group":"en"})"}},
         "Dusk",
         "Dusk",
         {}},
        {"Unknown", "missing", std::nullopt, std::nullopt, {}, "missing", std::nullopt, {}},
        {"Failing",
         "Storm",
         std::nullopt,
         std::nullopt,
         {{500, R"({"code":"x","message":"y"})"}},
         "Storm",
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests of earlier cases would otherwise add to the count, which has to be one per
        // case.
        server_.ClearRequests();
        if (!c.answers.empty())
            server_.QueueAnswers("/api/v1/items", c.answers);
        // "Dusk" is searched in two cases and must reach the service both times, so an answer from
        // the service is not expected to be in the store afterwards.
        const auto found = Wait(details->SearchAsync(c.title, c.episode, c.season, {}));
        const auto asked = server_.RequestsTo("/api/v1/items");
        // Exactly one request is also required for the failing case, so a 500 is not tried again.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Params.at("id"), c.askedId);
        // This has to stop the test on a mismatch, because the lines below read the found value.
        ASSERT_EQ(found.has_value(), c.title2.has_value());
        if (!found)
            continue;
        EXPECT_EQ(found->Title, c.title2);
        // The fake names its own items' addresses on http, kept as their links.
        if (c.answers.empty())
            EXPECT_EQ(found->Links,
                      std::vector<std::string>{"http://media.example.test/" + c.askedId});
        else
            EXPECT_EQ(found->Links, c.links);
    }
}

} // namespace
} // namespace tavlo::viewmodels
