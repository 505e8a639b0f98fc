#pragma once

#include "app/shell/style/PaletteService.h"
#include "ui/kit/controllers/NavigationController.h"

#include <functional>
#include <memory>

namespace tavlo::shell {

// The application's navigation stack: small titles, and the palette's background on its view
// and its bar when a palette is registered. When the window's size changes it lets the mini
// player follow, and after a layout lets it keep clear of the bars.
class TavloNavigationController : public kit::NavigationController {
public:
    using SizeListener = std::function<void(ui::Size)>;

    explicit TavloNavigationController(std::shared_ptr<const PaletteService> palette = nullptr,
                                       SizeListener sizeChanged = {});
    TavloNavigationController(std::shared_ptr<ui::ViewController> root,
                              std::shared_ptr<const PaletteService> palette,
                              SizeListener sizeChanged = {});

    void viewDidLoad() override;
    void viewWillTransitionToSize(ui::Size size) override;
    void viewDidLayoutSubviews() override;

    // Runs after each layout of the stack's view (a push or pop changed the bars), so the mini
    // player can keep clear of them.
    std::function<void()> LaidOut;

private:
    void ColorBar();

    std::shared_ptr<const PaletteService> palette_;
    SizeListener sizeChanged_;
};

} // namespace tavlo::shell
