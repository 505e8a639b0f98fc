/*
 * Creates the window's mini player on first demand and afterwards reuses and resizes that one
 * view. A new view starts hidden in the window; Show is the step that unhides it, and KeepInPlace
 * moves it only while it is visible.
 */
#include "app/shell/presenters/MiniPlayerHost.h"

#include <algorithm>

namespace tavlo::shell {

MiniPlayerHost::MiniPlayerHost(ui::Window& window, MiniPlayerViewFactory factory, ui::Point origin)
    : window_(window), factory_(std::move(factory)), origin_(origin)
{}

ui::Size MiniPlayerHost::SizeFor(ui::Size reference)
{
    // For a 1200 by 900 window the shorter side is 900, two thirds are 600, the limit makes the
    // width 500, and the height is 500 * 0.0625 * 9 = 281.25.
    const double shorter = std::min(reference.width, reference.height);
    const double width = std::min(shorter - shorter / 3, kMaximumWidth);
    return {width, width * 0.0625 * 9};
}

std::shared_ptr<IMiniPlayerView>
MiniPlayerHost::GetOrCreateMiniPlayerView(std::optional<ui::Size> reference)
{
    if (!factory_)
        return nullptr;
    const ui::Size size = SizeFor(reference.value_or(window_.bounds().size));
    if (view_) {
        auto view = view_->View();
        // Only the size changes; the origin stays, since the view may have been moved from
        // origin_.
        view->setFrame({view->frame().origin, size});
        view_->SetDisplayed(true);
        return view_;
    }
    auto created = factory_({origin_, size});
    // view_ stays empty here, so the next call asks the factory again.
    if (!created)
        return nullptr;
    auto view = created->View();
    view->setHidden(true);
    view->setTag(IMiniPlayerView::kViewTag);
    window_.addSubview(view);
    window_.addFloatingView(view);
    created->Place(8, PlacementAnimation::None);
    view_ = std::move(created);
    return view_;
}

void MiniPlayerHost::Show(std::shared_ptr<mvvm::ViewModel> viewModel)
{
    auto player = GetOrCreateMiniPlayerView(std::nullopt);
    if (!player)
        return;
    // Without a new view model the one set earlier stays.
    if (viewModel)
        player->SetViewModel(std::move(viewModel));
    auto view = player->View();
    view->setHidden(false);
    window_.bringSubviewToFront(view.get());
    player->Place(std::nullopt, PlacementAnimation::None);
    player->Show();
}

void MiniPlayerHost::KeepInPlace()
{
    if (view_ && !view_->View()->isHidden())
        view_->Place(std::nullopt, PlacementAnimation::Animated);
}

} // namespace tavlo::shell
