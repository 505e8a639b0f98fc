#pragma once

#include "app/shell/presenters/IMiniPlayerView.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>

namespace tavlo::shell {

// Keeps the window's one mini player: made once, hidden, at the shared origin, and resized to
// the window whenever it changes. Without a factory there is no mini player. Main thread.
class MiniPlayerHost {
public:
    // Where a new mini player appears, in window points.
    static constexpr ui::Point kDefaultOrigin{16, 16};
    // The largest mini player, in points of width.
    static constexpr double kMaximumWidth = 500;

    MiniPlayerHost(ui::Window& window, MiniPlayerViewFactory factory,
                   ui::Point origin = kDefaultOrigin);

    // The mini player's size for a window (or screen) of `reference` points: two thirds of the
    // shorter side, at most 500 points wide, in 16:9.
    static ui::Size SizeFor(ui::Size reference);

    // The mini player sized for `reference` (else the window's size); null without a factory.
    std::shared_ptr<IMiniPlayerView> GetOrCreateMiniPlayerView(std::optional<ui::Size> reference);
    // The mini player when it was made.
    std::shared_ptr<IMiniPlayerView> Existing() const { return view_; }
    bool IsAvailable() const { return bool(factory_); }

    // Unhides it in front of the window's views, hands it `viewModel` when one is given, places
    // it and lets it show itself.
    void Show(std::shared_ptr<mvvm::ViewModel> viewModel);

    // Places a shown mini player at its corner again, after the screens under it changed (a tab
    // bar came or went), so it stays clear of their bars.
    void KeepInPlace();

private:
    ui::Window& window_;
    MiniPlayerViewFactory factory_;
    ui::Point origin_;
    std::shared_ptr<IMiniPlayerView> view_;
};

} // namespace tavlo::shell
