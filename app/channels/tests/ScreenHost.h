/*
 * Puts a controller into a navigation stack inside a window and lays it out in the constructor, so
 * tests can read frames at once and call Settle after later changes.
 */
#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"

#include <memory>

namespace tavlo::channels::testdoubles {

// A window of the given size that shows one screen in a navigation stack, laid out.
struct ScreenHost {
    ScreenHost(std::shared_ptr<ui::ViewController> screen, ui::Size size,
               ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::Pad)
        : window(std::make_shared<ui::Window>(ui::Rect{{0, 0}, size})),
          host(std::make_unique<ui::WindowRootHost>(*window, idiom)),
          navigation(std::make_shared<ui::NavigationController>(std::move(screen)))
    {
        host->setRootViewController(navigation);
        Settle();
    }
    void Settle()
    {
        // The second pass picks up layout that the first one asked for.
        window->layoutIfNeeded();
        window->layoutIfNeeded();
    }

    // Declared before host, which is built from a reference to it and must be destroyed first.
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::WindowRootHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
};

} // namespace tavlo::channels::testdoubles
