#pragma once

#include "app/channels/player/PlayingItem.h"
#include "app/channels/player/ZappingServices.h"
#include "platform/async/Task.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "player/views/FullscreenPlayerView.h"

#include <cstdint>
#include <memory>

namespace tavlo::channels {

class TavloPlayerInfoView;
class TavloZappingAnchorView;
class TavloZappingView;

// The application's full-screen player view: the player's full-screen view with the zapping
// panel, which slides in from the leading edge (a tap on its handle, the anchor, or a
// one-finger drag across the player), and the information band across the bottom, which the
// information button fades in and out.
//
// The panel rests closed (leading edge the hidden offset before the safe area: 350 in portrait,
// 394 in landscape) or open (12 points inside it); it moves between them with a one-second
// spring and its state flips when the spring ends. The anchor sits 50 (portrait) or 94
// (landscape) points after the panel's trailing edge, so a closed panel leaves it 20 points
// inside the safe area; it is one of the controls and shows with them while zapping is on. A
// player view built in landscape starts with the landscape offsets. Main thread only.
class TavloFullscreenPlayerView : public player::FullscreenPlayerView {
public:
    static constexpr double kZappingWidth = 320;
    static constexpr double kZappingOpenInset = 12;
    static constexpr double kPortraitHiddenOffset = 350;
    static constexpr double kLandscapeHiddenOffset = 394;
    static constexpr double kPortraitAnchorOffset = 50;
    static constexpr double kLandscapeAnchorOffset = 94;
    static constexpr double kAnchorWidth = 22;
    static constexpr double kAnchorHeight = 100;
    static constexpr double kSpringDuration = 1.0;
    static constexpr double kSpringDamping = 0.5;
    static constexpr double kSpringVelocity = 0.5;
    static constexpr double kInfoFadeDuration = 0.3;

    explicit TavloFullscreenPlayerView(player::PlayerViewServices services);
    ~TavloFullscreenPlayerView() override;

    void layoutSubviews() override;
    void LayoutForPortrait() override;
    void LayoutForLandscape() override;
    void ShowControls(bool animated) override;
    void OnVideoTapped(ui::View& videoView) override;

    // Shows what plays: the band's texts, the flags, then the panel's section and channel (in
    // that order, because setting the channel reloads the list with the section it holds).
    // Without a subtitle and a description of its own, a channel's programme on now gives them
    // when the guide answers (only the answer for the latest item counts).
    void ShowPlayingItem(const PlayingItem& item);

    void ShowZapping();
    void HideZapping();
    void ToggleInfoView();
    // The anchor's tap and the player's pan, by the recogniser's state (and horizontal
    // translation in this view).
    void OnAnchorTapped(ui::GestureRecognizerState state);
    void OnPan(ui::GestureRecognizerState state, double x);

    // 394 points in landscape, 350 otherwise.
    double ZappingHiddenOffset() const;
    bool IsZappingVisible() const { return zappingVisible_; }

    // Height of the information band; read once, when the band is built.
    int InfoViewHeight = 240;
    bool IsInfoEnabled = false;
    bool IsZappingEnabled = false;

    TavloZappingAnchorView& ZappingAnchorView() const { return *anchor_; }
    TavloZappingView& ZappingView() const { return *panel_; }
    TavloPlayerInfoView& InfoView() const { return *info_; }
    ui::LayoutConstraint& ZappingLeadingConstraint() const { return *zappingLeading_; }
    ui::LayoutConstraint& ZappingAnchorOffsetConstraint() const { return *anchorOffset_; }

protected:
    void CreateViews() override;

private:
    void CreateGestures();
    void CreateConstraints();
    // The anchor shows with the controls only while zapping is on.
    void UpdateAnchorExclusion();
    bool InLandscape() const;
    void LoadProgramme(const PlayingItem& item);
    static async::Task<void> ShowProgrammeAsync(std::weak_ptr<ui::View> weak, PlayingItem item,
                                                std::uint64_t generation);
    void ApplyRestPosition(bool landscape);

    ZappingServices zapping_;
    std::shared_ptr<TavloPlayerInfoView> info_;
    std::shared_ptr<TavloZappingAnchorView> anchor_;
    std::shared_ptr<TavloZappingView> panel_;
    std::shared_ptr<ui::TapGestureRecognizer> anchorTap_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::LayoutConstraint> zappingLeading_;
    std::shared_ptr<ui::LayoutConstraint> anchorOffset_;
    std::shared_ptr<ui::LayoutConstraint> zappingWidth_;
    bool zappingVisible_ = false;
    std::uint64_t programmeGeneration_ = 0;
    double panLastX_ = 0;
};

} // namespace tavlo::channels
