#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "core/app/texts/TextService.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/ViewModel.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <memory>
#include <optional>

namespace tavlo::shell::testing {

// A window with a root host at the phone or tablet size, on a clock that moves only when told,
// and a container that holds the text service (and a palette when asked for).
class ShellScreenTest : public ui::testing::UiTest {
protected:
    enum class WithPalette { No, Yes };

    void TearDown() override
    {
        host.reset();
        window.reset();
        UiTest::TearDown();
    }
    // The device's size, or `width` wide.
    void MakeWindow(ui::UserInterfaceIdiom idiom, std::optional<double> width = std::nullopt)
    {
        ui::Rect frame = idiom == ui::UserInterfaceIdiom::Pad ? ui::Rect{0, 0, 1180, 820}
                                                              : ui::Rect{0, 0, 390, 844};
        if (width)
            frame.size.width = *width;
        // A host made before goes first: it lets go of the window it was made on.
        host.reset();
        window = std::make_shared<ui::Window>(frame);
        host = std::make_unique<ui::WindowRootHost>(*window, idiom);
    }
    void MakeServices(WithPalette withPalette = WithPalette::No)
    {
        di::ServiceCollection collection;
        collection.AddInstance<mvvm::TextProvider>(app::CreateTextService());
        if (withPalette == WithPalette::Yes)
            collection.AddInstance<ScreenPalette>(std::make_shared<ScreenPalette>(TestPalette()));
        services = collection.Build();
    }
    static ScreenPalette TestPalette()
    {
        return {ui::Color::rgba8(10, 12, 20),
                ui::Color::rgba8(30, 34, 48),
                ui::Color::white(),
                ui::Color::rgba8(240, 240, 250),
                ui::Color::rgba8(150, 155, 170),
                ui::Color::rgba8(255, 90, 60),
                ui::Color::rgba8(5, 6, 12)};
    }
    void Show(std::shared_ptr<ui::ViewController> root)
    {
        host->setRootViewController(std::move(root));
        window->layoutIfNeeded();
    }
    void Settle(double seconds = 1)
    {
        for (double t = 0; t < seconds; t += 0.05) {
            advance(0.05);
            window->layoutIfNeeded();
        }
    }
    // A touch `seconds` after the previous one.
    void Touch(ui::TouchPhase phase, ui::Point at, double seconds = 0.016)
    {
        touchTime += seconds;
        window->sendTouch(1, phase, at, touchTime);
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<di::ServiceProvider> services;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::WindowRootHost> host;
    double touchTime = 0;
};

} // namespace tavlo::shell::testing
