#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>
#include <string>

namespace tavlo::player {

class CastingService;

// Covers the video while playback goes to a cast renderer: a picture under a dark blur with a
// title and a line naming the renderer. The player views fade it in and out with the casting
// state; its status line follows the casting service. Main thread only.
class CastingOverlayingView : public ui::View {
public:
    static constexpr const char* kTitle = "Casting";
    static constexpr const char* kNoRendererText = "Choose a device to play on";
    // "{}" is the renderer's name.
    static constexpr const char* kStatusFormat = "Playing on \u201c{}\u201d";

    // `casting` may be null: the status line then keeps the fixed text.
    explicit CastingOverlayingView(std::shared_ptr<CastingService> casting);

    void layoutSubviews() override;

    std::string StatusText() const;
    ui::Label& TitleLabel() { return *titleLabel_; }
    ui::Label& StatusLabel() { return *statusLabel_; }

private:
    std::shared_ptr<CastingService> casting_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::StackView> stack_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::VisualEffectView> blurView_;
    base::Subscription castingSubscription_;
};

} // namespace tavlo::player
