/*
 * Asks the registered adapter for the entry behind a stream address and checks that a given group
 * narrows the search. A local server supplies the playlist, the coordinator stores it, and the
 * stored entries and groups then provide the ids for the cases.
 */
#include "RegisteredAppFixture.h"

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/data/LocalStore11.h"
#include "core/data/Mapper.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/stores/RecordModelAdapter.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The adapter from the application's registration over a playlist added from loopback.
TEST(RecordModelAdapterTest, FindsTheEntryThatPlaysAnAddressWithinAGroupWhenOneIsGiven)
{
    app::testing::PlaylistServer server;
    testing::RegisteredApp app;
    app.Build();
    // The content must be served before AddPlaylist runs, since that call reads it and throws when
    // loading fails.
    server.Set("/list.m3u", 200, app::testing::kAttributePlaylist);
    const auto playlist = app.AddPlaylist(server.Address("/list.m3u"));
    const auto entries =
        Wait(app.Resolve<app::PlaylistRepository>()->GetEntriesAsync(*playlist.Id, {}));
    ASSERT_EQ(entries.size(), 3u);
    const auto& news = entries[1];
    ASSERT_EQ(news.Text3, "http://streams.test/news2");

    // The groups are the owners the membership rows name.
    data::LocalStore11 owners(app.Resolve<data::DatabaseProvider>(), app.Resolve<data::Mapper>());
    // Group ids are created on import, so they are looked up by name.
    auto group = [&](const char* name) {
        return Wait(owners.FindByColumnAsync("Text1", data::SqlValue(std::string(name))))->Id;
    };
    auto adapter = app.Resolve<RecordModelAdapter>();
    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::optional<base::Guid> group;
        bool found;
    };
    // "AnotherGroup" uses an address that exists, so only the group can make it fail.
    const Case cases[] = {
        {"AnyGroup", "http://streams.test/news2", std::nullopt, true},
        {"ItsOwnGroup", "http://streams.test/news2", group("News"), true},
        {"AnotherGroup", "http://streams.test/news2", group("Series"), false},
        {"NoSuchStream", "http://streams.test/gone", std::nullopt, false},
        {"NoAddress", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto model = Wait(adapter->GetModelAsync(c.address, c.group));
        // Presence is compared first; rows that expect nothing then skip the field checks, which
        // would read an empty result.
        ASSERT_EQ(model.has_value(), c.found) << c.name;
        if (!model)
            continue;
        EXPECT_EQ(model->Id, news.Id) << c.name;
        EXPECT_EQ(model->Reference, news.Text3) << c.name;
        // The key must equal the one a progress item derives from the same id, so that both reach
        // the same download.
        EXPECT_EQ(model->DownloadKey, ProgressItemViewModel::DownloadKeyFor(*news.Id)) << c.name;
    }
}

} // namespace
} // namespace tavlo::viewmodels
