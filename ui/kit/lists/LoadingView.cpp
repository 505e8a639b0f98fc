/*
 * Builds a rounded loading panel from three nested layers: a blur, a dark wash inside it and a
 * spinning indicator on top. Both constructors share one set-up step, which creates the layers and
 * requests a constraint pass; updateConstraints then pins them together. The panel's own size and
 * position are left to whoever adds it.
 */
#include "ui/kit/lists/LoadingView.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

namespace tavlo::kit {
namespace {
// The dark wash over the blur that keeps the white indicator readable.
constexpr ui::Color kDimColor{0, 0, 0, 0.2};
} // namespace

LoadingView::LoadingView()
{
    Initialise();
}

LoadingView::LoadingView(ui::Rect frame)
{
    setFrame(frame);
    Initialise();
}

void LoadingView::Initialise()
{
    // ListStateHelpers finds the panel again by this tag, both to reuse it and to remove it.
    setTag(kTag);
    setBackgroundColor(std::nullopt);
    layer().setCornerRadius(kCornerRadius);
    // Without clipping, the blur would fill the square corners and hide the rounding.
    layer().setMasksToBounds(true);

    effectView_ = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Light});
    effectView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(effectView_);

    dimView_ = std::make_shared<ui::View>();
    dimView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    dimView_->setBackgroundColor(kDimColor);
    // Goes into the effect view's content view, which is where a visual effect view expects its
    // subviews. At 0.2 opacity, black turns a white backdrop of 1.0 into 0.8.
    effectView_->contentView().addSubview(dimView_);

    indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    indicator_->setTranslatesAutoresizingMaskIntoConstraints(false);
    indicator_->setColor(ui::Color::white());
    dimView_->addSubview(indicator_);
    indicator_->startAnimating();
    setNeedsUpdateConstraints();
}

void LoadingView::updateConstraints()
{
    View::updateConstraints();
    // Constraint passes can come repeatedly, and each would otherwise activate a duplicate set.
    if (constraintsInstalled_)
        return;
    ui::LayoutConstraint::activate({
        effectView_->topAnchor().constraintEqualTo(topAnchor()),
        effectView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        effectView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        effectView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        dimView_->topAnchor().constraintEqualTo(effectView_->topAnchor()),
        dimView_->bottomAnchor().constraintEqualTo(effectView_->bottomAnchor()),
        dimView_->leadingAnchor().constraintEqualTo(effectView_->leadingAnchor()),
        dimView_->trailingAnchor().constraintEqualTo(effectView_->trailingAnchor()),
        indicator_->centerXAnchor().constraintEqualTo(dimView_->centerXAnchor()),
        indicator_->centerYAnchor().constraintEqualTo(dimView_->centerYAnchor()),
    });
    constraintsInstalled_ = true;
}

} // namespace tavlo::kit
