#pragma once

#include "core/app/PlaybackServices.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavlo::app {

// Opens an item's address through the opener and opens it again, at the position the player
// reports, when the player reports a failure or an unexpected end. Restarts of one item stop
// after kMaxRestarts in a row without playback starting in between, so a stream that keeps
// failing is not reopened forever. Create it with Create (it subscribes weakly to the player,
// for as long as the player lives); a subclass keeps its constructor protected and befriends
// PlaybackRestarter so Create can build it. Main thread only, as the player's events are.
class PlaybackRestarter : public std::enable_shared_from_this<PlaybackRestarter> {
public:
    static constexpr int kMaxRestarts = 3;

    template <typename T = PlaybackRestarter, typename... A>
    static std::shared_ptr<T> Create(A&&... arguments)
    {
        auto restarter = std::shared_ptr<T>(new T(std::forward<A>(arguments)...));
        restarter->Subscribe();
        return restarter;
    }
    virtual ~PlaybackRestarter() = default;

    const std::shared_ptr<PlayableItem>& CurrentItem() const { return currentItem_; }
    void SetCurrentItem(std::shared_ptr<PlayableItem> item);

    // Remembers `item` (also when null) and opens its address, if it has one, from the start.
    // A failure of the opener fails the task.
    async::Task<void> OpenAsync(std::shared_ptr<PlayableItem> item, std::any extra);

    // Restarts made for the current item since it was opened or last started playing.
    int RestartsInARow() const { return restarts_; }

protected:
    PlaybackRestarter(std::shared_ptr<IRestartablePlayer> player,
                      std::shared_ptr<IPlaybackOpener> opener,
                      std::shared_ptr<IPlaybackOptionSource> options,
                      std::shared_ptr<base::ILoggerFactory> loggerFactory);

    // Playback started; subclasses may react. The restart count starts again from here.
    virtual void OnPlayerEvent();
    // Reopens the current item at the current position; started without waiting, a failure is
    // logged.
    void OnRestartEvent();

private:
    void Subscribe();

    std::shared_ptr<IRestartablePlayer> player_;
    std::shared_ptr<IPlaybackOpener> opener_;
    std::shared_ptr<IPlaybackOptionSource> options_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<PlayableItem> currentItem_;
    int restarts_ = 0;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::app
