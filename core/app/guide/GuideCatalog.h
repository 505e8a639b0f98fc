#pragma once

#include "core/app/guide/GuideSource.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tavlo::base {
class Preferences;
} // namespace tavlo::base

namespace tavlo::app {

class PlaylistRepository;

// The guides the user has: the custom guides kept in the preferences (one JSON list, so a guide
// survives a restart and a crash mid-write leaves the old list), and the guide of every stored
// Xtream Codes playlist. Also remembers when each source was last imported. Thread-safe.
class GuideCatalog {
public:
    static constexpr const char* kCustomGuidesKey = "guides.custom";
    static constexpr const char* kLastRefreshPrefix = "guides.refreshed.";
    // Key prefix of the guide of an Xtream Codes playlist; the playlist's key follows.
    static constexpr const char* kXtreamKeyPrefix = "xtream-guide-";

    GuideCatalog(std::shared_ptr<base::Preferences> preferences,
                 std::shared_ptr<PlaylistRepository> playlists);

    std::vector<GuideSource> CustomGuides() const;
    // Adds the guide, or replaces the one stored under its key.
    void AddCustomGuide(GuideSource guide);
    // Custom guides first, then the Xtream Codes guides, each with its last import time.
    async::Task<std::vector<GuideSource>> GetSourcesAsync(async::CancellationToken token);
    void MarkRefreshed(const std::string& key, base::DateTime time);

private:
    std::optional<base::DateTime> LastRefreshOf(const std::string& key) const;

    std::shared_ptr<base::Preferences> preferences_;
    std::shared_ptr<PlaylistRepository> playlists_;
    mutable std::mutex mutex_;
};

} // namespace tavlo::app
