/*
 * Builds a full-size backdrop with a centred dark box whose title and cancel button exist only
 * when asked for. The constructor decides which parts there are; layoutSubviews and hitTest then
 * go by which pointers are set. Touches are tried on the button first, then swallowed or let
 * through according to the mask.
 */
#include "platform/ui/dialogs/LoadingOverlay.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
constexpr double kBoxSide = 120;
constexpr double kButtonHeight = 36;
} // namespace

LoadingOverlay::LoadingOverlay(std::optional<std::string> title, mvvm::LoadingMask mask,
                               std::optional<std::string> cancelText, std::function<void()> cancel)
    : mask_(mask), box_(std::make_shared<VisualEffectView>(BlurEffect{BlurStyle::Dark})),
      spinner_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Large))
{
    switch (mask) {
    case mvvm::LoadingMask::Default:
    case mvvm::LoadingMask::Black:
        setBackgroundColor(Color::black().withAlphaComponent(0.35));
        break;
    case mvvm::LoadingMask::Gradient:
        setBackgroundColor(Color::black().withAlphaComponent(0.2));
        break;
    case mvvm::LoadingMask::Clear:
    case mvvm::LoadingMask::None:
        setBackgroundColor(Color::clear());
        break;
    }
    box_->layer().setCornerRadius(14);
    box_->setClipsToBounds(true);
    spinner_->setColor(Color::white());
    box_->contentView().addSubview(spinner_);
    if (title && !title->empty()) {
        title_ = std::make_shared<Label>(*title);
        title_->setFont(Font::systemFont(15, FontWeight::Medium));
        title_->setTextColor(Color::white());
        title_->setTextAlignment(TextAlignment::Center);
        title_->setNumberOfLines(2);
        box_->contentView().addSubview(title_);
    }
    // The closure decides, not the text: cancelText without cancel shows no button, and cancel
    // without text shows one titled Cancel.
    if (cancel) {
        cancelButton_ = Button::create(ButtonType::System);
        cancelButton_->setTitle(cancelText.value_or("Cancel"));
        cancelButton_->setTitleColor(Color::white());
        cancelButton_->titleLabel().setFont(Font::systemFont(15, FontWeight::Semibold));
        // Pressed once: the work is asked to stop, and the button has nothing more to do.
        cancelButton_->addAction(ControlEvent::TouchUpInside,
                                 [cancel = std::move(cancel)](Control& button) {
                                     // Disabled before the call, since cancel may hide the overlay
                                     // and end the button's life.
                                     button.setEnabled(false);
                                     cancel();
                                 });
        box_->contentView().addSubview(cancelButton_);
    }
    addSubview(box_);
    spinner_->startAnimating();
}

LoadingOverlay::~LoadingOverlay()
{
    spinner_->stopAnimating();
}

void LoadingOverlay::layoutSubviews()
{
    const Rect b = bounds();
    Size box{kBoxSide, kBoxSide};
    if (title_) {
        const Size text = title_->sizeThatFits({220, 60});
        // The width is the title plus 32, held between 120 and 260: a title 150 wide gives 182,
        // one 20 wide gives 120. A cancel button raises the height from 120 to 156.
        box.width = std::clamp(text.width + 32, kBoxSide, 260.0);
    }
    if (cancelButton_)
        box.height += kButtonHeight;
    box_->setFrame({b.midX() - box.width / 2, b.midY() - box.height / 2, box.width, box.height});
    const Size spin = spinner_->intrinsicContentSize();
    // With a title the spinner sits at 28; a spinner 30 high then puts the title from 70 to 110,
    // clear of the button at 156 - 36 - 6 = 114. Without a title it is centred in the full height.
    const double spinY = title_ ? 28 : (box.height - spin.height) / 2;
    spinner_->setFrame({(box.width - spin.width) / 2, spinY, spin.width, spin.height});
    if (title_)
        title_->setFrame({12, spinY + spin.height + 12, box.width - 24, 40});
    if (cancelButton_)
        cancelButton_->setFrame({8, box.height - kButtonHeight - 6, box.width - 16, kButtonHeight});
}

View* LoadingOverlay::hitTest(Point p)
{
    // Every mask but None takes the touches so that nothing below reacts while loading.
    if (cancelButton_ && !isHidden())
        if (View* hit = cancelButton_->hitTest(convertPointTo(p, cancelButton_.get())))
            return hit;
    // Checked after the button, so a cancel button stays usable even when the mask lets everything
    // else through.
    if (mask_ == mvvm::LoadingMask::None)
        return nullptr;
    return pointInside(p) && !isHidden() ? this : nullptr;
}

} // namespace tavlo::ui
