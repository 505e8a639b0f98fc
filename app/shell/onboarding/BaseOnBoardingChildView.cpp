/*
 * Builds a card's view tree and lays it out once. Build nests the vibrancy view in the blur and
 * the card kind's content in the vibrancy view, then asks for a constraint pass; updateConstraints
 * pins these layers and puts the triangle on the side that `position_` names. Build has to run
 * before that pass, since the constraints tie together views that it adds to the tree.
 */
#include "app/shell/onboarding/BaseOnBoardingChildView.h"

#include "platform/ui/LayoutConstraint.h"

#include <numbers>

namespace tavlo::shell {

// Only makes the views. The content comes from pure virtual methods, which can't reach the card
// kind while this base is being constructed, so Build is a separate step for the derived class to
// call.
BaseOnBoardingChildView::BaseOnBoardingChildView(TrianglePosition position)
    // The triangle is frosted like the panel, so both read as one card.
    : position_(position),
      triangle_(std::make_shared<BlurredTriangleView>(ui::BlurEffect{ui::BlurStyle::Prominent})),
      blur_(std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Prominent})),
      vibrancy_(ui::VisualEffectView::withVibrancy({ui::BlurEffect{ui::BlurStyle::Prominent}}))
{}

void BaseOnBoardingChildView::Build()
{
    // Constraints derived from the autoresizing mask would conflict with those set in
    // updateConstraints.
    triangle_->setTranslatesAutoresizingMaskIntoConstraints(false);
    blur_->setTranslatesAutoresizingMaskIntoConstraints(false);
    vibrancy_->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (auto* effect : {blur_.get(), vibrancy_.get()}) {
        // Without clipping, what lies inside would show past the rounded corners.
        effect->setClipsToBounds(true);
        effect->layer().setCornerRadius(kCornerRadius);
    }
    blur_->contentView().addSubview(vibrancy_);
    addSubview(blur_);
    addSubview(triangle_);
    // Comes before ContentView is asked for, so a card kind can create its content view here.
    SetUpContent();
    auto content = ContentView();
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    vibrancy_->contentView().addSubview(content);
    setNeedsUpdateConstraints();
}

void BaseOnBoardingChildView::updateConstraints()
{
    ui::View::updateConstraints();
    // Constraint passes can come many times; a second run would add the same constraints again.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto content = ContentView();
    auto& inner = vibrancy_->contentView();
    auto& outer = blur_->contentView();
    // Bottom and trailing insets are negative because offsets grow downwards and towards the
    // trailing edge. With an inset of 8 on each side, a panel 280 wide leaves 264 for the content.
    std::vector<ui::ConstraintPtr> constraints{
        vibrancy_->topAnchor().constraintEqualTo(outer.topAnchor()),
        vibrancy_->bottomAnchor().constraintEqualTo(outer.bottomAnchor()),
        vibrancy_->trailingAnchor().constraintEqualTo(outer.trailingAnchor()),
        vibrancy_->leadingAnchor().constraintEqualTo(outer.leadingAnchor()),
        content->topAnchor().constraintEqualTo(inner.topAnchor(), kContentInset),
        content->bottomAnchor().constraintEqualTo(inner.bottomAnchor(), -kContentInset),
        content->trailingAnchor().constraintEqualTo(inner.trailingAnchor(), -kContentInset),
        content->leadingAnchor().constraintEqualTo(inner.leadingAnchor(), kContentInset),
        triangle_->widthAnchor().constraintEqualToConstant(kTriangleSize),
        triangle_->heightAnchor().constraintEqualToConstant(kTriangleSize),
    };
    // The frosted panel is the card minus the triangle's side; the triangle sits on that side.
    const double pi = std::numbers::pi;
    auto add = [&](std::initializer_list<ui::ConstraintPtr> more) {
        constraints.insert(constraints.end(), more);
    };
    // Unturned, the triangle points up, and each case turns it towards the target. It is a 50 by
    // 50 square, so a quarter turn leaves its frame the same size. In each case the panel and the
    // triangle together span the card exactly along one axis, which fixes the panel's size from
    // the card's.
    switch (position_) {
    case TrianglePosition::Above:
    case TrianglePosition::Centred:
        // Half a turn points it down.
        triangle_->setTransform(ui::AffineTransform::rotation(pi));
        // From top to bottom the chain is card top, panel, triangle, card bottom. A card 278 high
        // gives the triangle 50 and the panel 228.
        add({triangle_->bottomAnchor().constraintEqualTo(bottomAnchor()),
             triangle_->centerXAnchor().constraintEqualTo(centerXAnchor()),
             blur_->topAnchor().constraintEqualTo(topAnchor()),
             blur_->leadingAnchor().constraintEqualTo(leadingAnchor()),
             blur_->trailingAnchor().constraintEqualTo(trailingAnchor()),
             blur_->bottomAnchor().constraintEqualTo(triangle_->topAnchor())});
        break;
    case TrianglePosition::LeftOf:
        // A quarter turn clockwise, as y grows downwards, points it right.
        triangle_->setTransform(ui::AffineTransform::rotation(pi / 2));
        // Here the width is shared: a card 280 wide leaves 230 for the panel, which keeps the
        // card's full height.
        add({triangle_->trailingAnchor().constraintEqualTo(trailingAnchor()),
             triangle_->centerYAnchor().constraintEqualTo(centerYAnchor()),
             blur_->topAnchor().constraintEqualTo(topAnchor()),
             blur_->leadingAnchor().constraintEqualTo(leadingAnchor()),
             blur_->bottomAnchor().constraintEqualTo(bottomAnchor()),
             blur_->trailingAnchor().constraintEqualTo(triangle_->leadingAnchor())});
        break;
    case TrianglePosition::Below:
        // No turn is needed, as the triangle already points up.
        add({triangle_->topAnchor().constraintEqualTo(topAnchor()),
             triangle_->centerXAnchor().constraintEqualTo(centerXAnchor()),
             blur_->leadingAnchor().constraintEqualTo(leadingAnchor()),
             blur_->trailingAnchor().constraintEqualTo(trailingAnchor()),
             blur_->bottomAnchor().constraintEqualTo(bottomAnchor()),
             blur_->topAnchor().constraintEqualTo(triangle_->bottomAnchor())});
        break;
    case TrianglePosition::RightOf:
        // A quarter turn the other way points it left.
        triangle_->setTransform(ui::AffineTransform::rotation(-pi / 2));
        add({triangle_->leadingAnchor().constraintEqualTo(leadingAnchor()),
             triangle_->centerYAnchor().constraintEqualTo(centerYAnchor()),
             blur_->topAnchor().constraintEqualTo(topAnchor()),
             blur_->trailingAnchor().constraintEqualTo(trailingAnchor()),
             blur_->bottomAnchor().constraintEqualTo(bottomAnchor()),
             blur_->leadingAnchor().constraintEqualTo(triangle_->trailingAnchor())});
        break;
    }
    ui::LayoutConstraint::activate(constraints);
}

} // namespace tavlo::shell
