/*
 * Colours a navigation stack's view and bar from the palette and passes size changes and layouts
 * on to two callbacks. The palette and both callbacks may be missing. Each override lets the base
 * class do its work first, so the callbacks run after it.
 */
#include "app/shell/presenters/TavloNavigationController.h"

#include "platform/ui/controllers/NavigationBar.h"

namespace tavlo::shell {

TavloNavigationController::TavloNavigationController(std::shared_ptr<const PaletteService> palette,
                                                     SizeListener sizeChanged)
    : palette_(std::move(palette)), sizeChanged_(std::move(sizeChanged))
{}

TavloNavigationController::TavloNavigationController(std::shared_ptr<ui::ViewController> root,
                                                     std::shared_ptr<const PaletteService> palette,
                                                     SizeListener sizeChanged)
    : kit::NavigationController(std::move(root)), palette_(std::move(palette)),
      sizeChanged_(std::move(sizeChanged))
{}

void TavloNavigationController::viewDidLoad()
{
    kit::NavigationController::viewDidLoad();
    navigationBar().prefersLargeTitles = false;
    navigationItem().setLargeTitleDisplayMode(ui::LargeTitleDisplayMode::Never);
    ColorBar();
    // Without a palette the view's background is cleared, while ColorBar leaves the bar as it is.
    if (palette_)
        view().setBackgroundColor(palette_->BackgroundColor().ToColor());
    else
        view().setBackgroundColor(std::nullopt);
}

void TavloNavigationController::viewWillTransitionToSize(ui::Size size)
{
    kit::NavigationController::viewWillTransitionToSize(size);
    // The palette's colour is read again at each size change, and the bar has it before the
    // listener runs.
    ColorBar();
    if (sizeChanged_)
        sizeChanged_(size);
}

void TavloNavigationController::viewDidLayoutSubviews()
{
    kit::NavigationController::viewDidLayoutSubviews();
    // LaidOut is assigned from outside after construction, so a layout can come before it is set;
    // calling an empty std::function would throw.
    if (LaidOut)
        LaidOut();
}

void TavloNavigationController::ColorBar()
{
    if (!palette_)
        return;
    const auto background = palette_->BackgroundColor().ToColor();
    navigationBar().barTintColor = background;
    navigationBar().setBackgroundColor(background);
}

} // namespace tavlo::shell
