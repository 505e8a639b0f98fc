#pragma once

#include "app/channels/guide/EPGGridViewController.h"
#include "core/app/GuideLayoutMetrics.h"
#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "core/viewmodels/tests/GuideTestFixture.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"

#include <memory>

namespace tavlo::channels::testing {

// Answers a fixed device kind.
class FixedDeviceKind : public app::IDeviceKindService {
public:
    explicit FixedDeviceKind(std::int32_t kind) : kind_(kind) {}
    std::int32_t DeviceKind() const override { return kind_; }

private:
    std::int32_t kind_;
};

// Fixes the guide's measures for a device kind (none: no device-kind service).
inline void UseDeviceKind(std::optional<std::int32_t> kind)
{
    app::GuideLayoutMetrics::ResetForTesting();
    di::ServiceCollection services;
    if (kind)
        services.AddInstance<app::IDeviceKindService>(std::make_shared<FixedDeviceKind>(*kind));
    auto provider = services.Build();
    app::GuideLayoutMetrics::Initialize(*provider);
}

// The guide over a real database (the view models' guide fixture: Berlin time, a clock standing
// still on 10 June 2026) with the toolkit's run loop on a clock of its own, so animations and
// the one-second timer move only when a test says so.
class GuideScreenTest : public viewmodels::testing::GuideTest {
protected:
    GuideScreenTest()
    {
        base::SetDefaultClockForTesting(clock_);
        ui::RunLoop::main().setClock(uiClock_);
    }
    ~GuideScreenTest() override
    {
        ui::RunLoop::main().setClock(nullptr);
        base::SetDefaultClockForTesting(nullptr);
        app::GuideLayoutMetrics::ResetForTesting();
    }

    // Local wall-clock time today in the fixture's zone, as the universal time of the clock.
    base::DateTime LocalToday(int hour, int minute) const
    {
        return Midnight() + base::TimeSpan::FromHours(hour) + base::TimeSpan::FromMinutes(minute);
    }

    // The view model shows its programme actions through `actions` (the fixture's recording
    // presenter when none is given).
    std::shared_ptr<viewmodels::EPGGridViewModel>
    MakeViewModel(std::shared_ptr<viewmodels::IProgrammeActionPresenter> actions = nullptr)
    {
        return std::make_shared<viewmodels::EPGGridViewModel>(
            loggers_, navigation_, recordings_, recordings_, recordings_, downloads_, downloads_,
            channels_, guide_, guide_, fetcher_, guide_, states_, dialogs_, opener_,
            actions ? actions : presenter_, *provider_, clock_);
    }

    // A loaded guide of the fixture's group.
    std::shared_ptr<viewmodels::EPGGridViewModel>
    OpenGuide(base::Guid group = kGroup,
              std::shared_ptr<viewmodels::IProgrammeActionPresenter> actions = nullptr)
    {
        auto vm = MakeViewModel(std::move(actions));
        vm->Prepare(viewmodels::ScreenParameter(group));
        Wait(vm->InitializeAsync());
        return vm;
    }

    // The screen as the window's root, laid out at `size`.
    std::shared_ptr<EPGGridViewController>
    ShowScreen(std::shared_ptr<viewmodels::EPGGridViewModel> vm, ui::Size size,
               GuideScreenServices services = GuideScreenServices())
    {
        if (!services.Clock)
            services.Clock = clock_;
        window_ = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
        host_ = std::make_unique<ui::WindowRootHost>(*window_, ui::UserInterfaceIdiom::Pad);
        auto screen = std::make_shared<EPGGridViewController>(std::move(vm), std::move(services));
        host_->setRootViewController(screen);
        Settle(0);
        return screen;
    }

    // Runs the toolkit's run loop for `seconds` of its clock, laying out after every step.
    void Settle(double seconds)
    {
        double elapsed = 0;
        do {
            const double step = std::min(1.0 / 60, seconds - elapsed);
            if (step > 0)
                uiClock_->Advance(base::TimeSpan::FromSeconds(step));
            elapsed += step;
            ui::RunLoop::main().runDueWork();
            window_->layoutIfNeeded();
        } while (elapsed < seconds);
    }

    // Runs what was posted to the main thread (fire-and-forget commands) until nothing is left.
    static void DrainMainThread()
    {
        while (async::MainThread::Instance().RunPending() > 0) {
        }
    }

    std::shared_ptr<base::ManualClock> uiClock_ = std::make_shared<base::ManualClock>();
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ui::WindowRootHost> host_;
};

} // namespace tavlo::channels::testing
