#pragma once

// Shared by the screen tests: the toolkit's test clock and layout reset, a window with a root
// host, and the view-model services (logger, navigation over the test presenter, recorded
// dialogs, a text table) that the screens' view models need.

#include "app/shell/settingsforms/FormServices.h"
#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/TestPresenter.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "testing/Waiting.h"

#include <memory>

namespace tavlo::shell::testing {

using tavlo::testing::RunMainUntilIdle;

class ScreenTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(loggers_);
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        services.AddLazySingleton<mvvm::NavigationService>();
        provider_ = services.Build();
        navigation_ = provider_->Resolve<mvvm::NavigationService>();
        window_ = std::make_shared<ui::Window>(ui::Rect{0, 0, 390, 844});
        host_ = std::make_unique<ui::WindowRootHost>(*window_, ui::UserInterfaceIdiom::Phone);
    }
    void TearDown() override
    {
        host_.reset();
        window_.reset();
        RunMainUntilIdle();
        UiTest::TearDown();
    }
    // Shows `controller` as the window's root inside a navigation stack and lays it out.
    void Show(const std::shared_ptr<ui::ViewController>& controller)
    {
        host_->setRootViewController(std::make_shared<ui::NavigationController>(controller));
        Settle();
    }
    void Settle()
    {
        window_->layoutIfNeeded();
        advance(1);
        window_->layoutIfNeeded();
    }
    FormServices Services(bool withPalette = true) const
    {
        return {withPalette ? std::make_shared<const FormPalette>(FormPalette::Dark()) : nullptr,
                texts_};
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter_ = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<mvvm::ResourceManager> resources_ = std::make_shared<mvvm::ResourceManager>();
    std::shared_ptr<mvvm::TextProvider> texts_ = std::make_shared<mvvm::TextProvider>(resources_);
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ui::WindowRootHost> host_;
};

} // namespace tavlo::shell::testing
