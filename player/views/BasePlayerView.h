#pragma once

#include "platform/base/Subscription.h"
#include "platform/base/TimeSpan.h"
#include "platform/mvvm/ICommand.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "player/views/PlayerViewServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavlo::player {

class CastingOverlayingView;

// What the full-screen and the mini player share: the application's one video surface, which a
// player view takes over from wherever it was shown last; the casting overlay over it; the
// engine's and casting service's notifications turned into calls of the operations below on the
// main thread; five command slots; and the constants every player view uses.
//
// Build player views with Make<T>(services): the second construction step attaches the video and
// subscribes, which needs the finished object. Main thread only; notifications that arrive on
// another thread are handed to the main thread before any view is touched.
class BasePlayerView : public ui::View {
public:
    static constexpr double CornerRadius = 15.0;
    // The controls' alpha is a single-precision 0.7.
    static constexpr double ControlAlpha = double(0.7f);
    static constexpr base::TimeSpan AutoHideDelay = base::TimeSpan::FromSeconds(3);
    static constexpr double Margin = 16.0;
    // Controls fade in and out over this many seconds; the casting overlay over one second.
    static constexpr double FadeDuration = 0.3;
    static constexpr double CastingFadeDuration = 1.0;

    template <typename T> static std::shared_ptr<T> Make(PlayerViewServices services)
    {
        auto view = std::make_shared<T>(std::move(services));
        view->Initialize();
        return view;
    }

    explicit BasePlayerView(PlayerViewServices services);
    ~BasePlayerView() override;

    // Rounds `corners` (ui::CornerMask bits: 15 all, 5 the leading pair, 10 the trailing pair)
    // of `view` with `radius`, clipping its content.
    static void RoundCorners(ui::View& view, unsigned corners, double radius);

    // Moves the shared video surface into this view (or into the second screen's window while
    // one is connected), behind everything else, with this view's tap recognisers. Runs again
    // whenever the video must move; it never leaves more than one recogniser of each kind.
    virtual void AttachVideoView();
    // Fades the casting overlay in (casting) or out over one second.
    void SetCastingOverlayVisible(bool isCasting);

    virtual void OnPlaying() = 0;
    virtual void OnPaused() = 0;
    virtual void OnStopped() = 0;
    virtual void OnTimeChanged(std::int64_t time, std::int64_t length, float position) = 0;
    virtual void OnLengthChanged(std::int64_t length, float position) = 0;
    virtual void OnVideoTapped(ui::View& videoView) = 0;
    virtual void HideControls(bool animated) = 0;
    virtual void ShowControls(bool animated) = 0;
    virtual void ToggleControls() = 0;
    virtual void ApplyLandscapeLayout() = 0;
    virtual void ApplyPortraitLayout() = 0;

    std::shared_ptr<mvvm::ICommand> CloseCommand;
    std::shared_ptr<mvvm::ICommand> PlayPauseCommand;
    std::shared_ptr<mvvm::ICommand> AuxiliaryCommand1;
    std::shared_ptr<mvvm::ICommand> AuxiliaryCommand2;
    std::shared_ptr<mvvm::ICommand> AuxiliaryCommand3;

    CastingOverlayingView& CastingOverlay() { return *castingOverlay_; }
    PlayerVideoView& VideoView() { return *services_.VideoView; }
    const PlayerViewServices& Services() const { return services_; }
    PlayerEngine& Engine() { return *services_.Engine; }

protected:
    // Builds the view's own parts; runs once, before the video is attached.
    virtual void CreateViews() {}
    // Runs `action` on the main thread while this view lives: at once when called there,
    // otherwise posted.
    void OnMainThread(std::function<void(BasePlayerView&)> action);
    std::vector<base::Subscription>& Subscriptions() { return subscriptions_; }

private:
    void Initialize();
    void Subscribe();

    PlayerViewServices services_;
    std::shared_ptr<CastingOverlayingView> castingOverlay_;
    std::shared_ptr<ui::TapGestureRecognizer> videoTap_;
    std::shared_ptr<ui::TapGestureRecognizer> overlayTap_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> videoConstraints_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> overlayConstraints_;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::player
