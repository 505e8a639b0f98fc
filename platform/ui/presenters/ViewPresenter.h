#pragma once

#include "platform/mvvm/IViewPresenter.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <memory>
#include <vector>

namespace tavlo::ui {

// The base of the application's presenters: builds the registered screen for a view model,
// binds the view model's lifecycle to it and places it by its presentation kind; closes it
// again the way it was placed. Application presenters override the show and close steps to
// add their own rules. Main thread only.
class ViewPresenter : public mvvm::IViewPresenter {
public:
    ViewPresenter(WindowRootHost& host, std::shared_ptr<ViewControllerRegistry> registry);

    async::Task<bool> ShowAsync(mvvm::ViewModelRequest request) override;
    async::Task<bool> CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel) override;

    // The screen showing `viewModel`, if this presenter placed it and it still exists.
    ViewController* controllerFor(const mvvm::ViewModel& viewModel) const;
    WindowRootHost& host() { return host_; }
    const WindowRootHost& host() const { return host_; }
    // True once the window this presenter places screens in is gone; requests that arrive after
    // that (work still on its way when the application stopped) are refused.
    bool hostGone() const { return hostLifetime_.expired(); }

protected:
    // Builds the screen; null when nothing is registered for the request's type.
    virtual std::shared_ptr<ViewController>
    createViewController(const mvvm::ViewModelRequest& request,
                         const PresentationAttribute& attribute);
    virtual bool showRoot(std::shared_ptr<ViewController> controller,
                          const PresentationAttribute& attribute);
    virtual bool showPush(std::shared_ptr<ViewController> controller,
                          const PresentationAttribute& attribute);
    virtual bool showModal(std::shared_ptr<ViewController> controller,
                           const PresentationAttribute& attribute);
    virtual bool showTabChild(std::shared_ptr<ViewController> controller,
                              const PresentationAttribute& attribute);
    virtual bool showSplit(std::shared_ptr<ViewController> controller,
                           const PresentationAttribute& attribute);
    virtual bool close(ViewController& controller, PresentationKind kind);

    // The navigation stack that shows now: of the top presentation, the selected tab or the
    // split view's visible column.
    virtual NavigationController* currentNavigationController() const;
    virtual TabBarController* currentTabBarController() const;
    SplitViewController* currentSplitViewController() const;
    std::shared_ptr<ViewController> wrap(std::shared_ptr<ViewController> controller,
                                         const PresentationAttribute& attribute) const;

private:
    struct Placed {
        std::weak_ptr<mvvm::ViewModel> viewModel;
        std::weak_ptr<ViewController> controller;
        PresentationKind kind;
    };
    void forgetGone();

    WindowRootHost& host_;
    std::weak_ptr<const void> hostLifetime_;
    std::shared_ptr<ViewControllerRegistry> registry_;
    std::vector<Placed> placed_;
};

} // namespace tavlo::ui
