/*
 * Gives controller tests a window with a root host and controllers that record their lifecycle
 * calls. Controllers made by the fixture share one log, so calls from several screens appear in
 * the order they happened. A test typically acts on the host, then compares takeLog() with the
 * expected names.
 */
#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/WindowRootHost.h"

#include "UiTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui::testing {

// A screen that writes each lifecycle call as "<name>.<call>" into a shared log.
class LoggingController : public ViewController {
public:
    LoggingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log))
    {
        setTitle(name_);
    }
    void viewDidLoad() override { add("viewDidLoad"); }
    void viewWillAppear(bool) override { add("viewWillAppear"); }
    void viewDidAppear(bool) override { add("viewDidAppear"); }
    void viewWillDisappear(bool) override { add("viewWillDisappear"); }
    void viewDidDisappear(bool) override { add("viewDidDisappear"); }
    const std::string& name() const { return name_; }

private:
    void add(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A window of the given size with a root host, and a log for LoggingControllers.
class ControllerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 800, 600});
        host = std::make_unique<WindowRootHost>(*window, UserInterfaceIdiom::Phone);
    }
    void TearDown() override
    {
        // The host was built on a reference to the window, so it goes first.
        host.reset();
        window.reset();
        UiTest::TearDown();
    }
    std::shared_ptr<LoggingController> make(const std::string& name)
    {
        return std::make_shared<LoggingController>(name, log);
    }
    void resize(double width, double height)
    {
        window->setFrame({0, 0, width, height});
        // Lays out at once, so the effects of the new size can be checked right after the call.
        window->layoutIfNeeded();
    }
    // The log since the last call.
    std::vector<std::string> takeLog() { return std::exchange(*log, {}); }

    // Shared by pointer with the controllers: takeLog() empties this vector in place, and they
    // keep writing to it.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Window> window;
    std::unique_ptr<WindowRootHost> host;
};

} // namespace tavlo::ui::testing
