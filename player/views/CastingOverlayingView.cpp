/*
 * Builds a fixed stack of layers in the constructor: a slate picture, a blur panel over it and,
 * inside the blur, an icon above two lines of text. After that the code here touches just the
 * status label, its text on a casting change and its wrapping width on layout. StatusText()
 * derives the wording from the casting service on each call, so construction and later updates
 * share one rule and no renderer name is cached. Casting changes reach the label through the
 * main-thread dispatcher, which holds the view weakly.
 */
#include "player/views/CastingOverlayingView.h"

#include "platform/mvvm/MainThreadDispatcher.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "player/CastingService.h"
#include "player/views/PlayerIcons.h"
#include "player/views/PlayerViewParts.h"

#include <algorithm>
#include <fmt/format.h>

namespace tavlo::player {

namespace {
// Used for the stack's side constraints and, doubled, for the wrapping width in layoutSubviews.
// The two must agree, or the status line would wrap at a width the stack does not have.
constexpr double kStackInset = 50;
} // namespace

CastingOverlayingView::CastingOverlayingView(std::shared_ptr<CastingService> casting)
    : casting_(std::move(casting))
{
    setBackgroundColor(ui::Color::black());
    setClipsToBounds(true);
    // The full-bleed picture under the blur: a deep slate, so that the pills over the overlay
    // still stand apart from it.
    imageView_ = std::make_shared<ui::ImageView>();
    imageView_->setBackgroundColor(ui::Color::rgba8(30, 36, 52));
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    iconView_ = std::make_shared<ui::ImageView>(PlayerIcons::Image(PlayerIcons::Icon::Casting, 56));
    // Template rendering draws the icon in the tint colour set next instead of in its own colours.
    iconView_->setRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    iconView_->setTintColor(ui::Color::white(1, 0.6));
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    iconView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    stack_ = std::make_shared<ui::StackView>();
    stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack_->setAxis(ui::LayoutAxis::Vertical);
    stack_->setAlignment(ui::StackViewAlignment::Center);
    stack_->setSpacing(4);

    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(ui::Font::systemFont(22, ui::FontWeight::Semibold));
    titleLabel_->setTextColor(ui::Color::white(1, 0.8));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);

    statusLabel_ = std::make_shared<ui::Label>();
    statusLabel_->setNumberOfLines(2);
    // Read now because the subscription below reports later changes only; a view made while a
    // renderer is already selected names it from the start.
    statusLabel_->setText(StatusText());
    statusLabel_->setFont(ui::Font::systemFont(15));
    statusLabel_->setTextColor(ui::Color::white(1, 0.5));
    statusLabel_->setTextAlignment(ui::TextAlignment::Center);
    stack_->addArrangedSubview(titleLabel_);
    stack_->addArrangedSubview(statusLabel_);

    blurView_ = PlayerViewParts::BlurPanel(int(ui::BlurStyle::SystemThinMaterialDark));
    blurView_->contentView().addSubview(stack_);
    blurView_->contentView().addSubview(iconView_);
    // Later subviews draw over earlier ones, so the picture goes in first to lie under the blur.
    // The text and icon sit in the blur's content view and stay sharp on top of it.
    addSubview(imageView_);
    addSubview(blurView_);

    // Activated once all the views are in one hierarchy, since a constraint needs a common
    // ancestor. The stack alone is centred vertically and the icon hangs 14 above it, so a second
    // status line pushes the icon up by half that line's height.
    ui::LayoutConstraint::activate({
        blurView_->topAnchor().constraintEqualTo(topAnchor()),
        blurView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        blurView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        blurView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        imageView_->topAnchor().constraintEqualTo(topAnchor()),
        imageView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        imageView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        imageView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        stack_->trailingAnchor().constraintEqualTo(blurView_->trailingAnchor(), -kStackInset),
        stack_->leadingAnchor().constraintEqualTo(blurView_->leadingAnchor(), kStackInset),
        stack_->centerYAnchor().constraintEqualTo(blurView_->centerYAnchor()),
        iconView_->widthAnchor().constraintEqualToConstant(56),
        iconView_->heightAnchor().constraintEqualToConstant(56),
        iconView_->centerXAnchor().constraintEqualTo(blurView_->centerXAnchor()),
        iconView_->bottomAnchor().constraintEqualTo(stack_->topAnchor(), -14),
    });

    if (casting_) {
        castingSubscription_ = casting_->CastingStateChanged.Subscribe([this](bool) {
            // The label is touched on the main thread only, wherever the change came from.
            std::weak_ptr<View> weak = weak_from_this();
            // The event's flag is ignored and the text is worked out when this runs, so it matches
            // the service's state at that moment. A posted call may outlive the view; the weak
            // pointer then makes it do nothing.
            mvvm::MainThreadDispatcher::RunOrPost([weak] {
                if (auto self = std::static_pointer_cast<CastingOverlayingView>(weak.lock()))
                    self->statusLabel_->setText(self->StatusText());
            });
        });
    }
}

// A view 320 wide gives the label 320 - 100 = 220; one 80 wide would give -20, which is clamped to
// 0.
void CastingOverlayingView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // The status line wraps at the stack's width (inset 50 on both sides), not at the width its
    // earlier text had.
    statusLabel_->setPreferredMaxLayoutWidth(std::max(0.0, bounds().size.width - 2 * kStackInset));
}

std::string CastingOverlayingView::StatusText() const
{
    if (!casting_ || !casting_->SelectedRendererName())
        return kNoRendererText;
    // The pattern is parsed at run time, so a malformed edit of it throws here instead of failing
    // to compile.
    return fmt::format(fmt::runtime(kStatusFormat), *casting_->SelectedRendererName());
}

} // namespace tavlo::player
