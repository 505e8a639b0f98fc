#pragma once

// Shared by the tests of the playlist tiles and of the search: the application's own
// registration over a temporary database, with playlists added from a loopback server through
// the real coordinator.

#include "RegisteredAppFixture.h"

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/data/DatabaseProvider.h"
#include "core/viewmodels/content/PlaylistOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::viewmodels::testing {

// Two groups of live channels around a film and a series episode; "News" holds two channels
// that are not next to each other.
inline const char* kHomePlaylist = "#EXTM3U\n"
                                   "#EXTINF:-1 group-title=\"News\",News One\n"
                                   "http://home.test/news1\n"
                                   "#EXTINF:-1 group-title=\"Sport\",Sport News\n"
                                   "http://home.test/sport\n"
                                   "#EXTINF:-1 group-title=\"News\",News Two\n"
                                   "http://home.test/news2\n"
                                   "#EXTINF:-1 group-title=\"Films\",News Reel\n"
                                   "http://home.test/movie/reel.mp4\n"
                                   "#EXTINF:-1 group-title=\"Shows\",News Hour S01E02\n"
                                   "http://home.test/series/hour-1-2.mkv\n";

// A group of the same title as one of the first playlist's.
inline const char* kAwayPlaylist = "#EXTM3U\n"
                                   "#EXTINF:-1 group-title=\"News\",News Three\n"
                                   "http://away.test/news3\n";

// Keeps every playlist it is asked to open.
class RecordingPlaylistOpener : public IPlaylistOpener {
public:
    async::Task<void> OpenAsync(models::ServiceRecordK playlist, async::CancellationToken) override
    {
        Opened.push_back(std::move(playlist));
        co_return;
    }
    std::vector<models::ServiceRecordK> Opened;
};

class StoredPlaylistsTest : public ::testing::Test {
protected:
    StoredPlaylistsTest()
        : app_({}, [opener = opener_](di::ServiceCollection& services) {
              services.AddInstance<IPlaylistOpener>(opener);
          })
    {
        app_.Build();
    }

    // Stores the playlist, then loads it through the coordinator; a body of nothing makes the
    // server answer 404, so the load fails and the playlist stays without content.
    models::ServiceRecordK AddPlaylist(const std::string& name, const std::string& body)
    {
        const auto path = "/" + name + ".m3u";
        if (body.empty())
            server_.Set(path, 404, "");
        else
            server_.Set(path, 200, body);
        models::ServiceRecordK playlist;
        playlist.Text1 = name;
        playlist.Text3 = server_.Address(path);
        playlist.Integer = app::kPlaylistModeAdded;
        playlist = Wait(app_.Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        Wait(app_.Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}));
        return playlist;
    }

    std::int64_t Count(const std::string& sql, const base::Guid& key)
    {
        return app_.Resolve<data::DatabaseProvider>()->GetConnection().Scalar(
            sql, {data::ToSqlValue(key)});
    }

    std::shared_ptr<RecordingPlaylistOpener> opener_ = std::make_shared<RecordingPlaylistOpener>();
    app::testing::PlaylistServer server_;
    RegisteredApp app_;
};

} // namespace tavlo::viewmodels::testing
