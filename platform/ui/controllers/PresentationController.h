#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>

namespace tavlo::ui {

class PresentationController;

// Adapts a presentation to the environment and hears about dismissals the user started.
class AdaptivePresentationControllerDelegate {
public:
    virtual ~AdaptivePresentationControllerDelegate() = default;
    // The style to use at compact width; None keeps the style asked for, Automatic takes the
    // default adaptation (popovers and form sheets become sheets).
    virtual ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                             const TraitCollection&)
    {
        return ModalPresentationStyle::Automatic;
    }
    virtual bool presentationControllerShouldDismiss(PresentationController&) { return true; }
    virtual void presentationControllerWillDismiss(PresentationController&) {}
    virtual void presentationControllerDidDismiss(PresentationController&) {}
};

enum class PopoverArrowDirection { Unknown, Up, Down, Left, Right };

// Places one presented view controller over its presenter: the frame for its style, the
// dimming behind it, the popover's arrow, and the animations in and out.
class PresentationController {
public:
    using Completion = std::function<void()>;

    explicit PresentationController(ViewController& presented);
    ~PresentationController();

    ViewController& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    std::weak_ptr<AdaptivePresentationControllerDelegate> delegate;

    // The popover's anchor: a rectangle of a view, or a bar button item's view.
    View* sourceView = nullptr;
    Rect sourceRect;
    std::weak_ptr<BarButtonItem> barButtonItem;
    // True keeps the user from dismissing (Escape, a tap outside a popover or a sheet, a sheet
    // dragged down).
    bool isModalInPresentation = false;

    // The style that applies in `traits`, after adaptation.
    ModalPresentationStyle adaptivePresentationStyle(const TraitCollection& traits);
    // The style in use while presented.
    ModalPresentationStyle presentationStyle() const { return effective_; }
    PopoverArrowDirection arrowDirection() const { return arrow_; }
    View* containerView() const { return container_; }
    // Where the presented view goes in the container for the style in use.
    Rect frameOfPresentedViewInContainerView();
    bool isPresented() const { return installed_; }

    // A dismissal the user asked for: asks the delegate, dismisses and tells it. Answers
    // whether the presentation went away.
    bool dismissByUser();
    // The container changed size: places the views again.
    void containerViewDidLayout();

    // For ViewController.
    void present(ViewController& presenter, bool animated, Completion completion);
    void dismiss(bool animated, Completion completion);
    // The presenter is being destroyed: an animation that ends later leaves it alone.
    void presenterDestroyed(const ViewController& presenter);

private:
    void install();
    // A sheet dragged down by its top band goes away as Escape makes it.
    void addSheetSwipe();
    void uninstall();
    void placeViews();
    Rect anchorRectInContainer() const;
    bool coversPresenter() const;

    ViewController& presented_;
    ViewController* presenting_ = nullptr;
    View* container_ = nullptr;
    std::shared_ptr<View> dimming_;
    std::shared_ptr<View> chrome_;
    ModalPresentationStyle effective_ = ModalPresentationStyle::FullScreen;
    PopoverArrowDirection arrow_ = PopoverArrowDirection::Unknown;
    Rect arrowAnchor_;
    bool installed_ = false;
};

} // namespace tavlo::ui
