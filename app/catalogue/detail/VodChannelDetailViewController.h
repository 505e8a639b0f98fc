#pragma once

#include "app/catalogue/detail/VodChannelDetailTableViewSource.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableView.h"

#include <memory>
#include <string>

namespace tavlo::device {
class EventStore;
}
namespace tavlo::ui {
class DesktopOpener;
}

namespace tavlo::catalogue {

// The film detail: the film's picture, blurred, fills the background, and a clear table shows
// the close row, the title, the poster, the actions and the description. Every action is a
// command of the view model; the screen only presents. Shown as a 600 x 800 sheet where the
// presentation allows it. Main thread only.
class VodChannelDetailViewController : public ui::ViewController {
public:
    static constexpr ui::Size kPreferredContentSize{600, 800};

    // `eventStore` and `opener` may be null: calendar access then counts as refused, and
    // addresses are not opened.
    VodChannelDetailViewController(std::shared_ptr<viewmodels::VodChannelDetailViewModel> viewModel,
                                   LibraryStyle style,
                                   std::shared_ptr<device::EventStore> eventStore,
                                   std::shared_ptr<ui::DesktopOpener> opener);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // How far the background moves at most, each way: the parallax a tilted device shows. A
    // desktop has no tilt; the pointer's place over the screen stands in for it.
    static constexpr double kParallaxRange = 30;
    // Moves the background against the pointer at `location` (window points): at the screen's
    // centre it rests, at an edge it has moved kParallaxRange.
    void FollowPointer(ui::Point location);

    const std::shared_ptr<viewmodels::VodChannelDetailViewModel>& ViewModel() const
    {
        return viewModel_;
    }
    ui::TableView& Table() { return *table_; }
    VodChannelDetailTableViewSource& Source() { return *source_; }
    ui::ActivityIndicatorView& Spinner() { return *spinner_; }
    ui::ImageView& BackgroundImage() { return *backgroundImage_; }

    // The view model asked to open an address (a trailer): handed to the desktop.
    void OpenAddress(const std::string& address);
    // The view model asked for the calendar. Access granted leaves nothing more to do (a film
    // has no time to put into an event); a refusal is logged and nothing is shown.
    void RequestCalendarAccess();

private:
    void Bind();
    void Layout();

    std::shared_ptr<viewmodels::VodChannelDetailViewModel> viewModel_;
    LibraryStyle style_;
    std::shared_ptr<device::EventStore> eventStore_;
    std::shared_ptr<ui::DesktopOpener> opener_;
    std::shared_ptr<ui::ImageView> backgroundImage_;
    std::shared_ptr<ui::VisualEffectView> blur_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<VodChannelDetailTableViewSource> source_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
    base::Subscription linkRequested_;
    base::Subscription calendarRequested_;
    base::Subscription pointerMoved_;
};

} // namespace tavlo::catalogue
