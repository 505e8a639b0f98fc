#pragma once

#include "app/channels/player/PlayingItem.h"
#include "app/channels/player/TavloFullscreenPlayerView.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/WeakSubscription.h"
#include "player/views/FullscreenPlayerViewController.h"

#include <memory>

namespace tavlo::channels {

// The application's full-screen player screen: the player's screen over the application's
// player view, which also shows what plays (the information band's texts, the zapping panel's
// section and channel, whether information and zapping are on) and follows the view model's
// current request as it changes (another channel chosen, playback started elsewhere). The view
// model is an AppPlayerViewModel or derives from one. Main thread only.
template <typename TViewModel>
class TavloFullscreenPlayerViewController
    : public player::FullscreenPlayerViewController<TViewModel, TavloFullscreenPlayerView> {
public:
    using Base = player::FullscreenPlayerViewController<TViewModel, TavloFullscreenPlayerView>;
    using Base::Base;

    void viewDidLoad() override
    {
        Base::viewDidLoad();
        auto self =
            std::static_pointer_cast<TavloFullscreenPlayerViewController>(this->shared_from_this());
        currentRequest_ = mvvm::WeakSubscribeToProperty(
            *this->ViewModel(), "CurrentRequest", self,
            [](TavloFullscreenPlayerViewController& screen) { screen.ShowCurrentRequest(); });
        ShowCurrentRequest();
    }

    void ShowCurrentRequest()
    {
        const auto& request = this->ViewModel()->CurrentRequest();
        this->PlayerView()->ShowPlayingItem(PlayingItem::From(request.get()));
    }

private:
    base::Subscription currentRequest_;
};

} // namespace tavlo::channels
