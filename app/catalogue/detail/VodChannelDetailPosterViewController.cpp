/*
 * Shows one poster in a zoomable scroll view with a close button over it. loadView creates the
 * views and the zoom delegate, and viewDidLoad then connects them to the view model and lays them
 * out, so it relies on the views already being there. The poster's address flows from the view
 * model through a binding into the image view, while a tap on the button goes back as the close
 * command.
 */
#include "app/catalogue/detail/VodChannelDetailPosterViewController.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

// Names the poster as the view the pinch zooms.
class VodChannelDetailPosterViewController::ZoomDelegate : public ui::ScrollViewDelegate {
public:
    explicit ZoomDelegate(ui::View* zoomed) : zoomed_(zoomed) {}
    ui::View* viewForZooming(ui::ScrollView&) override { return zoomed_; }

private:
    // Not owned: the controller holds both the image view and this delegate, and the view has to
    // live as long as zooming can ask for it.
    ui::View* zoomed_;
};

VodChannelDetailPosterViewController::VodChannelDetailPosterViewController(
    std::shared_ptr<viewmodels::VodChannelDetailPosterViewModel> viewModel, LibraryStyle style)
    : viewModel_(std::move(viewModel)), style_(std::move(style))
{}

void VodChannelDetailPosterViewController::loadView()
{
    ViewController::loadView();
    closeButton_ = ui::Button::create(ui::ButtonType::System);
    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    closeButton_->setImage(LibraryIcons::Close());
    posterImageView_ = std::make_shared<ui::ImageView>();
    posterImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    posterImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    scrollView_ = std::make_shared<ui::ScrollView>();
    scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The delegate takes the image view's raw pointer, so the image view has to be created first.
    zoomDelegate_ = std::make_shared<ZoomDelegate>(posterImageView_.get());
    scrollView_->delegate = zoomDelegate_;
    scrollView_->setMinimumZoomScale(kMinimumZoomScale);
    scrollView_->setMaximumZoomScale(kMaximumZoomScale);
    view().addSubview(scrollView_);
    // Added after the scroll view so that the button lies above it and stays visible and tappable
    // over a zoomed poster.
    view().addSubview(closeButton_);
    scrollView_->addSubview(posterImageView_);
    view().setBackgroundColor(ui::Color::black());
    if (style_.TintColor)
        closeButton_->setTintColor(*style_.TintColor);
}

void VodChannelDetailPosterViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    bindings_ = std::make_unique<mvvm::BindingSet>(viewModel_);
    auto close = viewModel_->CloseCommand();
    // The handler holds the command itself rather than the controller, so the button does not keep
    // its own controller alive.
    closeButton_->addAction(ui::ControlEvent::TouchUpInside, [close](ui::Control&) {
        if (close->CanExecute())
            close->Execute();
    });
    // The binding gets its own references to the image view and style, and so does not depend on
    // this controller's pointer.
    auto poster = posterImageView_;
    const auto style = style_;
    bindings_->Bind<std::string>(
        [poster, style](const std::string& address) {
            style.ShowImage(poster, address, {600, 900});
        },
        "PosterAddress");

    auto& root = view();
    auto& margins = root.layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        scrollView_->topAnchor().constraintEqualTo(root.topAnchor()),
        scrollView_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        scrollView_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        scrollView_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        posterImageView_->centerXAnchor().constraintEqualTo(scrollView_->centerXAnchor()),
        posterImageView_->centerYAnchor().constraintEqualTo(scrollView_->centerYAnchor()),
        // The poster keeps its own size but never spreads past the screen at normal zoom.
        posterImageView_->widthAnchor().constraintLessThanOrEqualTo(scrollView_->widthAnchor()),
        posterImageView_->heightAnchor().constraintLessThanOrEqualTo(scrollView_->heightAnchor()),
        closeButton_->topAnchor().constraintEqualTo(margins.topAnchor(), kCloseInset),
        closeButton_->trailingAnchor().constraintEqualTo(margins.trailingAnchor(), -kCloseInset),
        closeButton_->heightAnchor().constraintEqualToConstant(kCloseSide),
        closeButton_->widthAnchor().constraintEqualTo(closeButton_->heightAnchor()),
    });
}

} // namespace tavlo::catalogue
