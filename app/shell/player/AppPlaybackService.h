#pragma once

#include "app/shell/player/IPlayerService.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "player/AppPlayerServices.h"
#include "player/IPlayerEngine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tavlo::app {
class ISettingsRecords;
class PlaybackRestarter;
} // namespace tavlo::app
namespace tavlo::data {
class DataServiceCoordinator;
}
namespace tavlo::player {
class AppPlayerViewModel;
}

namespace tavlo::shell {

class EngineRestartAdapter;

// The application's playback service. Taking a request over means: the restarter now watches
// its address (a live channel that breaks off is reopened), the request is announced as now
// playing, and the played entry goes to the top of the recents (trimmed to the numbers of the
// recents settings). A recents write that fails is logged: playing matters more than the list.
// It is also the player service of the window and the zapping panel. Main thread only.
class AppPlaybackService : public player::IPlaybackService, public IPlayerService {
public:
    using PlayerLookup = std::function<std::shared_ptr<player::AppPlayerViewModel>()>;

    // How many entries the recents keep when the settings hold no numbers: ten live channels
    // and ten films or episodes.
    static constexpr std::int32_t kDefaultRecentsLimit = 20;

    struct Services {
        std::shared_ptr<data::DataServiceCoordinator> Recents;
        // Optional: without it the default limit holds.
        std::shared_ptr<app::ISettingsRecords> Settings;
        std::shared_ptr<base::Messenger> Messenger;
        // Optional, together: without them nothing is reopened.
        std::shared_ptr<app::PlaybackRestarter> Restarter;
        std::shared_ptr<EngineRestartAdapter> RestartSeam;
        std::shared_ptr<player::IPlayerEngine> Engine;
        std::shared_ptr<player::IPlaybackAddressConverter> Addresses;
        PlayerLookup Player;
        std::shared_ptr<base::IClock> Clock;
        std::shared_ptr<base::ILoggerFactory> Loggers;
    };

    explicit AppPlaybackService(Services services);

    async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest> request,
                                async::CancellationToken token) override;

    void OnAppActivated() override;
    void OnAppBackgrounded() override;
    void OnChannelChosen(std::shared_ptr<models::ChannelModel> channel,
                         std::shared_ptr<models::IdentifiableModel> section) override;
    bool IsPlaying() const override;
    void ResumePlayback() override;

    bool IsInBackground() const { return inBackground_; }

private:
    async::Task<std::int32_t> RecentsLimitAsync(async::CancellationToken token);

    Services services_;
    std::shared_ptr<base::ILogger> logger_;
    bool inBackground_ = false;
};

} // namespace tavlo::shell
