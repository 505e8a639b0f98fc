/*
 * Declares the card that shows a picture over a caption. The public accessors hand out the live
 * views, so a change made through them alters the card itself.
 */
#pragma once

#include "app/shell/onboarding/BaseOnBoardingChildView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavlo::shell {

// A card that explains with a picture above a caption of any number of lines.
class OnBoardingImageView : public BaseOnBoardingChildView {
public:
    // Fixed whatever the length of the text; the picture gets the rest of the container's height.
    static constexpr double kCaptionHeight = 80;

    OnBoardingImageView(std::shared_ptr<ui::Image> image, std::string text,
                        TrianglePosition position);

    std::string Text() const override { return caption_->text(); }
    ui::ImageView& Picture() { return *picture_; }
    ui::Label& Caption() { return *caption_; }

protected:
    std::shared_ptr<ui::View> ContentView() override { return container_; }
    void SetUpContent() override;
    // Gives derived classes the shared pointer, which an animation needs to keep a weak reference
    // to the view.
    const std::shared_ptr<ui::ImageView>& PicturePtr() const { return picture_; }

private:
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Label> caption_;
};

} // namespace tavlo::shell
