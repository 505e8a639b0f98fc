#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/mvvm/NavigationService.h"

#include <memory>
#include <type_traits>

namespace tavlo::viewmodels {

// Opens a playlist chosen on its tile. Which screen shows a playlist's content is the screens
// layer's choice, so the application registers the opener. Main thread only.
class IPlaylistOpener {
public:
    virtual ~IPlaylistOpener() = default;
    virtual async::Task<void> OpenAsync(models::ServiceRecordK playlist,
                                        async::CancellationToken token) = 0;
};

// Opens the screen of TScreen with the playlist's record as its parameter, or without one when
// the screen shows the content of every playlist (it takes no parameter).
template <typename TScreen> class NavigatingPlaylistOpener : public IPlaylistOpener {
public:
    explicit NavigatingPlaylistOpener(std::shared_ptr<mvvm::NavigationService> navigation)
        : navigation_(std::move(navigation))
    {}

    async::Task<void> OpenAsync(models::ServiceRecordK playlist, async::CancellationToken) override
    {
        auto navigation = navigation_;
        if constexpr (TakesPlaylist<TScreen>)
            co_await navigation->template NavigateAsync<TScreen>(std::move(playlist));
        else
            co_await navigation->template NavigateAsync<TScreen>();
    }

private:
    // Whether the screen takes a playlist's record as its parameter.
    template <typename T>
    static constexpr bool TakesPlaylist = requires {
        requires std::is_convertible_v<models::ServiceRecordK, typename T::ParameterType>;
    };

    std::shared_ptr<mvvm::NavigationService> navigation_;
};

} // namespace tavlo::viewmodels
