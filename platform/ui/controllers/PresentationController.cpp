/*
 * Puts one presented screen over its presenter's root view, keeps it placed while the window
 * changes and takes it off again. present() picks the style, install() builds a dimming view and a
 * chrome panel that holds the presented view, and placeViews() gives them their frames; dismiss()
 * ends in uninstall(). These steps share the effective style, the container and the installed
 * flag, so the style and container must be set before install() runs. Clicks beside the panel and
 * sheet drags both go through dismissByUser(), where the delegate may refuse.
 */
#include "platform/ui/controllers/PresentationController.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Path.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cairo.h>

namespace tavlo::ui {

namespace {

constexpr double kAnimationDuration = 0.3;
constexpr double kSheetCornerRadius = 12;
constexpr double kPopoverCornerRadius = 13;
constexpr double kArrowHeight = 12;
constexpr double kArrowHalfWidth = 14;
constexpr double kEdgeMargin = 10;
constexpr Size kDefaultFormSheetSize{540, 620};
constexpr Size kDefaultPopoverSize{320, 400};
constexpr double kPageSheetWidth = 700;
// A sheet is dragged down by its top band (where its bar is); let go further than this share
// of its height it goes away, else it springs back.
constexpr double kSheetGrabBand = 60;
constexpr double kSheetDismissShare = 0.25;

// The rounded panel (with an arrow for popovers) behind a presented view.
class PresentationChromeView : public View {
public:
    PresentationChromeView()
    {
        layer().setShadowColor(Color::black());
        layer().setShadowOpacity(0.18);
        layer().setShadowRadius(18);
        layer().setShadowOffset({0, 6});
    }
    // True only once placeViews() has handed over an arrow, which happens just for popovers; for
    // the other styles the panel draws nothing itself.
    bool drawsContent() const override { return arrow != PopoverArrowDirection::Unknown; }
    void drawRect(cairo_t* cr, Rect) override
    {
        const Rect body = bodyRect();
        Path::roundedRect(body, kPopoverCornerRadius).addTo(cr);
        // Keeps the arrow's base clear of the rounded corners: on a body 320 wide its centre stays
        // between 27 and 293, even when the anchor lies further out.
        const double ax =
            std::clamp(arrowCenter, body.minX() + kPopoverCornerRadius + kArrowHalfWidth,
                       body.maxX() - kPopoverCornerRadius - kArrowHalfWidth);
        if (arrow == PopoverArrowDirection::Up) {
            // The base lies one unit inside the body, so that arrow and body overlap rather than
            // just touch.
            cairo_move_to(cr, ax - kArrowHalfWidth, body.minY() + 1);
            cairo_line_to(cr, ax, body.minY() - kArrowHeight);
            cairo_line_to(cr, ax + kArrowHalfWidth, body.minY() + 1);
        } else if (arrow == PopoverArrowDirection::Down) {
            cairo_move_to(cr, ax - kArrowHalfWidth, body.maxY() - 1);
            cairo_line_to(cr, ax, body.maxY() + kArrowHeight);
            cairo_line_to(cr, ax + kArrowHalfWidth, body.maxY() - 1);
        }
        cairo_close_path(cr);
        const Color fill = Color::systemBackground();
        cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
        cairo_fill(cr);
    }
    // The bounds without the strip kept for the arrow. It must mirror what placeViews() adds: a
    // panel 412 high with an upward arrow has a body 400 high that starts at y 12.
    Rect bodyRect() const
    {
        Rect r = bounds();
        if (arrow == PopoverArrowDirection::Up)
            return {r.origin.x, r.origin.y + kArrowHeight, r.size.width,
                    r.size.height - kArrowHeight};
        if (arrow == PopoverArrowDirection::Down)
            return {r.origin.x, r.origin.y, r.size.width, r.size.height - kArrowHeight};
        return r;
    }
    PopoverArrowDirection arrow = PopoverArrowDirection::Unknown;
    // In the panel's own coordinates, not the container's; placeViews() converts it.
    double arrowCenter = 0;
};

} // namespace

PresentationController::PresentationController(ViewController& presented) : presented_(presented)
{}

PresentationController::~PresentationController()
{
    // The views' recognizers capture this object, so the views have to leave the container before
    // it goes.
    if (installed_)
        uninstall();
}

ModalPresentationStyle
PresentationController::adaptivePresentationStyle(const TraitCollection& traits)
{
    // Automatic and None are settled here, and the delegate's answers below are filtered the same
    // way, so the result is never either of them.
    auto asked = presented_.modalPresentationStyle();
    if (asked == ModalPresentationStyle::Automatic || asked == ModalPresentationStyle::None)
        asked = ModalPresentationStyle::PageSheet;
    if (traits.horizontalSizeClass != UserInterfaceSizeClass::Compact)
        return asked;
    // Styles outside these three are returned at compact width too, without asking the delegate.
    const bool adapts = asked == ModalPresentationStyle::Popover ||
                        asked == ModalPresentationStyle::FormSheet ||
                        asked == ModalPresentationStyle::PageSheet;
    if (!adapts)
        return asked;
    if (auto d = delegate.lock()) {
        const auto answer = d->adaptivePresentationStyle(*this, traits);
        if (answer == ModalPresentationStyle::None)
            return asked;
        if (answer != ModalPresentationStyle::Automatic)
            return answer;
    }
    // A narrow window has no room beside the presenter: a sheet over the full width.
    return ModalPresentationStyle::PageSheet;
}

bool PresentationController::coversPresenter() const
{
    // Only FullScreen makes the presenter go through disappearing and appearing again. Under every
    // other style, OverFullScreen included, it counts as still on screen.
    return effective_ == ModalPresentationStyle::FullScreen;
}

// Tries the bar button's view first, then the source view, then the container's centre. A bar
// button that has no view yet falls through to the next choice, and an empty sourceRect stands for
// the whole source view.
Rect PresentationController::anchorRectInContainer() const
{
    if (!container_)
        return {};
    if (auto item = barButtonItem.lock(); item && item->view())
        return item->view()->convertRectTo(item->view()->bounds(), container_);
    if (sourceView) {
        const Rect local = sourceRect.isEmpty() ? sourceView->bounds() : sourceRect;
        return sourceView->convertRectTo(local, container_);
    }
    const Rect c = container_->bounds();
    return {c.midX(), c.midY(), 0, 0};
}

// Besides answering the frame, this sets arrow_ and, for popovers, arrowAnchor_, which
// placeViews() reads right after the call. The frame is that of the presented view alone, without
// the arrow.
Rect PresentationController::frameOfPresentedViewInContainerView()
{
    if (!container_)
        return {};
    const Size c = container_->bounds().size;
    const bool compact =
        presented_.traitCollection().horizontalSizeClass == UserInterfaceSizeClass::Compact;
    arrow_ = PopoverArrowDirection::Unknown;
    switch (effective_) {
    case ModalPresentationStyle::PageSheet: {
        // Leaves a strip of the presenter visible above the sheet. In a container 1000 high the
        // top is 40 without a safe area inset, and 57 with an inset of 47.
        const double top =
            std::max(container_->safeAreaInsets().top + kEdgeMargin, c.height * 0.04);
        // The sheet is centred only where it leaves a margin on both sides: at 720 or less it
        // takes the full width, at 1000 it starts at x 150.
        if (compact || c.width <= kPageSheetWidth + 2 * kEdgeMargin)
            return {0, top, c.width, c.height - top};
        return {(c.width - kPageSheetWidth) / 2, top, kPageSheetWidth, c.height - top};
    }
    case ModalPresentationStyle::FormSheet: {
        Size size = presented_.preferredContentSize();
        // One missing dimension replaces both, so a preferred width without a height is not used.
        if (size.width <= 0 || size.height <= 0)
            size = kDefaultFormSheetSize;
        size.width = std::min(size.width, c.width - 2 * kEdgeMargin);
        size.height = std::min(size.height, c.height - 2 * kEdgeMargin);
        return {(c.width - size.width) / 2, (c.height - size.height) / 2, size.width, size.height};
    }
    case ModalPresentationStyle::Popover: {
        Size size = presented_.preferredContentSize();
        if (size.width <= 0 || size.height <= 0)
            size = kDefaultPopoverSize;
        size.width = std::min(size.width, c.width - 2 * kEdgeMargin);
        const Rect anchor = anchorRectInContainer();
        arrowAnchor_ = anchor;
        // The popover goes below if it fits there or if there is at least as much room as above,
        // and shrinks to the room it gets. With a container 800 high, an anchor from 600 to 640
        // and a height of 400, below is 138 and above is 578, so it goes above at y 188.
        const double below = c.height - anchor.maxY() - kEdgeMargin - kArrowHeight;
        const double above = anchor.minY() - kEdgeMargin - kArrowHeight;
        double y;
        if (below >= size.height || below >= above) {
            arrow_ = PopoverArrowDirection::Up;
            size.height = std::min(size.height, below);
            y = anchor.maxY() + kArrowHeight;
        } else {
            arrow_ = PopoverArrowDirection::Down;
            size.height = std::min(size.height, above);
            y = anchor.minY() - kArrowHeight - size.height;
        }
        // Centres on the anchor but stays inside the margins: 320 wide in a container of 500 with
        // the anchor at 480, x becomes 170. The inner max keeps the upper bound from falling under
        // the lower one, which std::clamp requires.
        const double x = std::clamp(anchor.midX() - size.width / 2, kEdgeMargin,
                                    std::max(kEdgeMargin, c.width - kEdgeMargin - size.width));
        return {x, y, size.width, size.height};
    }
    default:
        return {{0, 0}, c};
    }
}

void PresentationController::placeViews()
{
    if (!installed_ || !container_)
        return;
    dimming_->setFrame(container_->bounds());
    // Has to run before arrow_ and arrowAnchor_ are read below, since it computes both.
    const Rect frame = frameOfPresentedViewInContainerView();
    auto* chrome = static_cast<PresentationChromeView*>(chrome_.get());
    chrome->arrow = arrow_;
    Rect chromeFrame = frame;
    Rect content = {{0, 0}, frame.size};
    // The panel grows by the arrow's height on the anchor's side while the presented view keeps
    // its place in the container. A frame at y 100 and 400 high gives a panel at y 88 and 412
    // high, with the content at y 12 inside it.
    if (arrow_ == PopoverArrowDirection::Up) {
        chromeFrame = {frame.origin.x, frame.origin.y - kArrowHeight, frame.size.width,
                       frame.size.height + kArrowHeight};
        content.origin.y = kArrowHeight;
    } else if (arrow_ == PopoverArrowDirection::Down) {
        chromeFrame.size.height += kArrowHeight;
    }
    chrome->arrowCenter = arrowAnchor_.midX() - chromeFrame.origin.x;
    chrome_->setFrame(chromeFrame);
    chrome_->setNeedsDisplay();
    presented_.view().setFrame(content);
    // The presented screen hears its own size, without the arrow strip.
    presented_.transitionToSize(frame.size);
}

void PresentationController::addSheetSwipe()
{
    auto swipe = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        // Measured in the container because the chrome itself moves with the drag. Upward drags
        // count as zero, so the sheet can't be pulled above its place.
        const double down = std::max(0.0, pan.translationInView(container_).y);
        switch (g.state()) {
        case GestureRecognizerState::Began:
        case GestureRecognizerState::Changed:
            chrome_->setTransform(AffineTransform::translation(0, down));
            break;
        case GestureRecognizerState::Ended:
            // The transform is cleared before the dismissal is tried, so a sheet that the delegate
            // keeps open is already back in place. A sheet 600 high has to be let go more than 150
            // down.
            chrome_->setTransform({});
            if (down > chrome_->frame().height() * kSheetDismissShare)
                dismissByUser();
            break;
        default:
            chrome_->setTransform({});
            break;
        }
    });
    // Only a drag that starts on the sheet's top band moves it; the content keeps its own drags.
    swipe->shouldBegin = [this](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        // The finger has already moved when this is asked, so the start is worked out backwards:
        // now at 70 after moving 15 means it began at 55, inside the band.
        const double startY =
            pan.locationInView(chrome_.get()).y - pan.translationInView(chrome_.get()).y;
        return !isModalInPresentation && startY <= kSheetGrabBand;
    };
    chrome_->addGestureRecognizer(std::move(swipe));
}

// Needs effective_ and container_ to be set. Every style gets a dimming view, but for those that
// are neither sheet nor popover it is clear and takes no clicks of its own.
void PresentationController::install()
{
    dimming_ = std::make_shared<View>();
    const bool popover = effective_ == ModalPresentationStyle::Popover;
    const bool dims = effective_ == ModalPresentationStyle::PageSheet ||
                      effective_ == ModalPresentationStyle::FormSheet;
    dimming_->setBackgroundColor(dims ? Color::black().withAlphaComponent(0.35) : Color::clear());
    if (popover || dims) {
        // A click beside a popover or a sheet closes it, as the user would expect.
        dimming_->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
                if (g.state() == kGestureRecognized)
                    dismissByUser();
            }));
    }
    auto chrome = std::make_shared<PresentationChromeView>();
    // addSheetSwipe() attaches its recognizer to chrome_, so the member is set before that call.
    chrome_ = chrome;
    if (dims)
        addSheetSwipe();
    auto& view = presented_.view();
    if (effective_ != ModalPresentationStyle::FullScreen &&
        effective_ != ModalPresentationStyle::OverFullScreen) {
        view.layer().setCornerRadius(popover ? kPopoverCornerRadius : kSheetCornerRadius);
        view.setClipsToBounds(true);
        // A page sheet reaches the container's bottom edge, so only its top corners are rounded.
        if (effective_ == ModalPresentationStyle::PageSheet)
            view.layer().setMaskedCorners(unsigned(CornerMask::MinXMinY) |
                                          unsigned(CornerMask::MaxXMinY));
    } else {
        chrome->layer().setShadowOpacity(0);
    }
    chrome_->addSubview(presented_.viewPtr());
    // The dimming goes in first so that the panel lies over it.
    container_->addSubview(dimming_);
    container_->addSubview(chrome_);
    // placeViews() returns at once while this is false, so it is set before the call.
    installed_ = true;
    placeViews();
}

// Also clears container_, so a caller that wants to install again has to save it first.
// presenting_ stays, because dismiss() still reads it afterwards.
void PresentationController::uninstall()
{
    if (presented_.isViewLoaded())
        presented_.view().removeFromSuperview();
    if (chrome_)
        chrome_->removeFromSuperview();
    if (dimming_)
        dimming_->removeFromSuperview();
    chrome_.reset();
    dimming_.reset();
    installed_ = false;
    container_ = nullptr;
}

void PresentationController::containerViewDidLayout()
{
    // Once the presenter is gone the views are left as they are.
    if (!installed_ || !presenting_)
        return;
    const auto style = adaptivePresentationStyle(presented_.traitCollection());
    if (style != effective_) {
        // The window crossed the compact width: rebuild the chrome for the new style.
        effective_ = style;
        // uninstall() clears container_, so it is kept here and put back before install(). The
        // swap makes no appearance calls, as the screen stays presented throughout.
        auto* container = container_;
        uninstall();
        container_ = container;
        install();
        return;
    }
    placeViews();
}

void PresentationController::present(ViewController& presenter, bool animated,
                                     Completion completion)
{
    presenting_ = &presenter;
    // The root view, not the presenter's own, so that the presentation spans everything the
    // presenter is embedded in.
    container_ = presenter.view().root();
    effective_ = adaptivePresentationStyle(presenter.traitCollection());
    // Taken once and captured below, so that the presenter's begin and end calls stay paired even
    // if the style changes during the animation.
    const bool covers = coversPresenter();
    presented_.beingPresented_ = true;
    if (covers)
        presenter.beginAppearanceTransition(false, animated);
    // Appearance begins before install() puts the view into the container and ends when the
    // animation does.
    presented_.beginAppearanceTransition(true, animated);
    install();
    // Holds the presented screen until the animation ends, so the reference presented_ stays valid
    // in the callback.
    auto keep = presented_.shared_from_this();
    auto done = [this, keep, covers, completion = std::move(completion)](bool) {
        presented_.endAppearanceTransition();
        // presenterDestroyed() may have cleared presenting_ during the animation.
        if (covers && presenting_)
            presenting_->endAppearanceTransition();
        presented_.beingPresented_ = false;
        if (completion)
            completion();
    };
    // Without animation the completion runs before present() returns.
    if (!animated) {
        done(true);
        return;
    }
    const bool popover = effective_ == ModalPresentationStyle::Popover;
    const double height = container_->bounds().size.height;
    // Sets the starting state outside the animation: a popover fades in, anything else slides up
    // by the container's height.
    View::performWithoutAnimation([&] {
        dimming_->setAlpha(0);
        if (popover)
            chrome_->setAlpha(0);
        else
            chrome_->setTransform(AffineTransform::translation(0, height));
    });
    View::animate(
        kAnimationDuration,
        [this] {
            dimming_->setAlpha(1);
            chrome_->setAlpha(1);
            chrome_->setTransform(AffineTransform::identity());
        },
        done);
}

void PresentationController::dismiss(bool animated, Completion completion)
{
    // Nothing is presented, or the presenter is gone; the completion still runs so that a caller
    // waiting for it goes on.
    if (!presenting_) {
        if (completion)
            completion();
        return;
    }
    const bool covers = coversPresenter();
    presented_.beingDismissed_ = true;
    presented_.beginAppearanceTransition(false, animated);
    if (covers)
        presenting_->beginAppearanceTransition(true, animated);
    auto keep = presented_.shared_from_this();
    // The presenter is read when the animation ends: it may have been destroyed meanwhile.
    auto done = [this, keep, covers, completion = std::move(completion)](bool) {
        // The views go before the appearance ends, so the presented screen is out of the container
        // when it hears that it has disappeared.
        uninstall();
        presented_.endAppearanceTransition();
        if (covers && presenting_)
            presenting_->endAppearanceTransition();
        // Cleared only if the presenter still holds this screen, so that a newer one is left
        // alone. The captured pointer keeps this screen alive past the reset.
        if (presenting_ && presenting_->presented_.get() == &presented_)
            presenting_->presented_.reset();
        presented_.presenting_ = nullptr;
        presenting_ = nullptr;
        presented_.beingDismissed_ = false;
        // Runs last, when all links and flags are cleared, so the completion finds the dismissal
        // finished.
        if (completion)
            completion();
    };
    // Without installed views there is nothing to animate, and the pointers used below would be
    // null.
    if (!animated || !installed_) {
        done(true);
        return;
    }
    const bool popover = effective_ == ModalPresentationStyle::Popover;
    const double height = container_->bounds().size.height;
    View::animate(
        kAnimationDuration,
        [this, popover, height] {
            dimming_->setAlpha(0);
            if (popover)
                chrome_->setAlpha(0);
            else
                chrome_->setTransform(AffineTransform::translation(0, height));
        },
        done);
}

void PresentationController::presenterDestroyed(const ViewController& presenter)
{
    // The callbacks and dismissByUser() test presenting_ before they use it, so clearing it is
    // enough to detach them from the presenter.
    if (presenting_ == &presenter)
        presenting_ = nullptr;
}

bool PresentationController::dismissByUser()
{
    // The last test keeps a second click during the closing animation from telling the delegate
    // twice.
    if (!presenting_ || isModalInPresentation || presented_.isBeingDismissed())
        return false;
    auto d = delegate.lock();
    if (d && !d->presentationControllerShouldDismiss(*this))
        return false;
    if (d)
        d->presentationControllerWillDismiss(*this);
    // Held weakly, so a delegate destroyed during the animation is simply not told.
    std::weak_ptr<AdaptivePresentationControllerDelegate> weak = delegate;
    presented_.dismissViewController(true, [this, weak] {
        if (auto d = weak.lock())
            d->presentationControllerDidDismiss(*this);
    });
    // True means that the dismissal was started; the animation may still be running.
    return true;
}

} // namespace tavlo::ui
