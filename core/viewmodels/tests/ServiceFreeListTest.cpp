/*
 * Checks the free playlist service against a loopback API server, and the helper that takes the
 * language from a locale name. The fixture writes the server's address to the preferences before
 * it resolves the service. The tests then fetch the offered entries or resolve a chosen one, and
 * compare the result's data or its error code.
 */
#include "RegisteredAppFixture.h"

#include "core/app/services/ServiceClientSupport.h"
#include "core/viewmodels/services/ServiceFreeList.h"
#include "net/tests/fake/FakeApiServer.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The free-list service from the application's registration, over the loopback stand-in of
// the system's REST service named in the preferences.
class ServiceFreeListTest : public ::testing::Test {
protected:
    ServiceFreeListTest()
    {
        app_.Build();
        // The spaces around the address are deliberate: requests reach the server only if the
        // stored value is trimmed.
        app_.Resolve<base::Preferences>()->Set(app::ServiceClientSupport::kServiceAddressKey,
                                               " " + server_.BaseAddress() + " ");
        freeList_ = app_.Resolve<IFreeListService>();
    }

    net::fake::FakeApiServer server_;
    testing::RegisteredApp app_;
    std::shared_ptr<IFreeListService> freeList_;
};

TEST_F(ServiceFreeListTest, TheOfferedPlaylistsAreKeyedByTheLanguageOfTheirChannels)
{
    const auto entries = Wait(freeList_->GetEntriesAsync({}));
    // The data is asserted before it is dereferenced, and a failure prints the service's error.
    // The size check then covers the indexing below.
    ASSERT_TRUE(entries.Data) << (entries.Error ? entries.Error->ToString() : "");
    ASSERT_EQ(entries.Data->size(), 2u);
    EXPECT_EQ((*entries.Data)[0],
              (FreePlaylistEntry{"en", "News", "http://lists.example.test/news.m3u"}));
    EXPECT_EQ((*entries.Data)[1].Key, "de");
    const auto requests = server_.RequestsTo("/api/v1/free-playlists");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    // at() throws if the header is missing, so the test fails in that case too.
    EXPECT_NE(request.Headers.at("user-agent").find("Tavlo/"), std::string::npos);
    EXPECT_FALSE(request.Headers.contains("authorization")) << "a desktop does not sign in";
}

TEST_F(ServiceFreeListTest, AChosenEntryResolvesToItsCheckedAddress)
{
    struct Case {
        const char* name;
        std::optional<FreePlaylistEntry> entry;
        std::optional<std::string> address;
        const char* errorCode;
    };
    // Each case expects either an address or an error code, never both. An entry with a language
    // but neither a name nor an address counts as no entry, while an ftp address is present but
    // refused.
    const Case cases[] = {
        {"OwnAddress", FreePlaylistEntry{"en", "News", "http://lists.example.test/news.m3u"},
         "http://lists.example.test/news.m3u", ""},
        {"NotAWebAddress", FreePlaylistEntry{"en", "News", "ftp://lists.example.test/news.m3u"},
         std::nullopt, net::kErrorNoAddress},
        {"NoEntry", std::nullopt, std::nullopt, ServiceFreeList::kNoEntryCode},
        {"NothingToResolve", FreePlaylistEntry{"en", std::nullopt, std::nullopt}, std::nullopt,
         ServiceFreeList::kNoEntryCode},
    };
    for (const auto& c : cases) {
        const auto result = Wait(freeList_->ResolveAddressAsync(c.entry, {}));
        EXPECT_EQ(result.Data, c.address) << c.name;
        // A result without an error is read as an empty code, which lets successes and failures
        // share one comparison.
        EXPECT_EQ(result.Error ? result.Error->Code : std::string(), c.errorCode) << c.name;
    }
}

TEST(ServiceClientSupportTest, TheLanguageOfALocale)
{
    struct Case {
        const char* locale;
        std::optional<std::string> language;
    };
    // The language is the part before the first "_", "." or "@", in lower case: "de_DE.UTF-8"
    // gives "de" and "EN" gives "en". It may have three letters, as in "fil". C and POSIX name no
    // language, even with an encoding after them.
    for (const auto& c :
         {Case{"de_DE.UTF-8", "de"}, Case{"pt_BR", "pt"}, Case{"fil_PH", "fil"}, Case{"EN", "en"},
          Case{"C", std::nullopt}, Case{"C.UTF-8", std::nullopt}, Case{"POSIX", std::nullopt},
          Case{"", std::nullopt}, Case{"sr@latin", "sr"}})
        EXPECT_EQ(app::ServiceClientSupport::LanguageOfLocale(c.locale), c.language) << c.locale;
}

} // namespace
} // namespace tavlo::viewmodels
