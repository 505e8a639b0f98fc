/*
 * Builds the image card's content: a picture stacked on a caption inside one container. The
 * constructor makes the three views first and then calls Build; SetUpContent styles them and ties
 * them together with constraints.
 */
#include "app/shell/onboarding/OnBoardingImageView.h"

#include "app/shell/onboarding/OnBoardingTextView.h"
#include "platform/ui/LayoutConstraint.h"

namespace tavlo::shell {

OnBoardingImageView::OnBoardingImageView(std::shared_ptr<ui::Image> image, std::string text,
                                         TrianglePosition position)
    : BaseOnBoardingChildView(position), container_(std::make_shared<ui::View>()),
      picture_(std::make_shared<ui::ImageView>(std::move(image))),
      caption_(std::make_shared<ui::Label>(std::move(text)))
{
    // Called here because a virtual call made in the base constructor would not yet reach this
    // class's overrides.
    Build();
}

void OnBoardingImageView::SetUpContent()
{
    picture_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture_->setTranslatesAutoresizingMaskIntoConstraints(false);
    OnBoardingTextView::StyleCaption(*caption_);
    caption_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Both views join the container before the constraints that relate them to it are activated.
    container_->addSubview(picture_);
    container_->addSubview(caption_);
    // The picture has no height of its own: it takes what the caption leaves, so a container 200
    // high gives it 120.
    ui::LayoutConstraint::activate({
        picture_->topAnchor().constraintEqualTo(container_->topAnchor()),
        picture_->leadingAnchor().constraintEqualTo(container_->leadingAnchor()),
        picture_->trailingAnchor().constraintEqualTo(container_->trailingAnchor()),
        caption_->topAnchor().constraintEqualTo(picture_->bottomAnchor()),
        caption_->leadingAnchor().constraintEqualTo(container_->leadingAnchor()),
        caption_->trailingAnchor().constraintEqualTo(container_->trailingAnchor()),
        caption_->heightAnchor().constraintEqualToConstant(kCaptionHeight),
        caption_->bottomAnchor().constraintEqualTo(container_->bottomAnchor()),
    });
}

} // namespace tavlo::shell
