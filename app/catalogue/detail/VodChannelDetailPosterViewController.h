#pragma once

#include "app/catalogue/library/LibraryStyle.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::catalogue {

// A film's poster alone on black, zoomable from its normal size up to six times, with a close
// button in the top trailing corner. Main thread only.
class VodChannelDetailPosterViewController : public ui::ViewController {
public:
    static constexpr double kMinimumZoomScale = 1;
    static constexpr double kMaximumZoomScale = 6;
    static constexpr double kCloseInset = 12;
    static constexpr double kCloseSide = 44;

    VodChannelDetailPosterViewController(
        std::shared_ptr<viewmodels::VodChannelDetailPosterViewModel> viewModel, LibraryStyle style);

    void loadView() override;
    void viewDidLoad() override;

    ui::Button& CloseButton() { return *closeButton_; }
    ui::ImageView& PosterImageView() { return *posterImageView_; }
    ui::ScrollView& ZoomView() { return *scrollView_; }

private:
    class ZoomDelegate;

    std::shared_ptr<viewmodels::VodChannelDetailPosterViewModel> viewModel_;
    LibraryStyle style_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::ImageView> posterImageView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ZoomDelegate> zoomDelegate_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
};

} // namespace tavlo::catalogue
