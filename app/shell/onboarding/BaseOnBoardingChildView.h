#pragma once

#include "app/shell/onboarding/BlurredTriangleView.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>
#include <string>

namespace tavlo::shell {

// Where a card sits against what it explains; its triangle points at that target.
enum class TrianglePosition {
    Above = 0,   // card above the target, triangle at its bottom pointing down
    LeftOf = 1,  // card left of the target, triangle on its trailing side pointing right
    Below = 2,   // card below the target, triangle at its top pointing up
    RightOf = 3, // card right of the target, triangle on its leading side pointing left
    Centred = 4, // card centred on the target, triangle as for Above
};

// An explanation card of the onboarding: a frosted panel with rounded corners holding the card
// kind's content, and a frosted triangle on the side that faces the target.
class BaseOnBoardingChildView : public ui::View {
public:
    static constexpr double kTriangleSize = 50;
    static constexpr double kContentInset = 8;
    static constexpr double kCornerRadius = 8;

    explicit BaseOnBoardingChildView(TrianglePosition position);

    TrianglePosition Position() const { return position_; }
    virtual std::string Text() const = 0;
    BlurredTriangleView& Triangle() { return *triangle_; }
    ui::VisualEffectView& Blur() { return *blur_; }
    bool ConstraintsCreated() const { return constraintsCreated_; }

    void updateConstraints() override;

protected:
    // Builds the card's blur and triangle, then lets the card kind make its content.
    void Build();
    virtual std::shared_ptr<ui::View> ContentView() = 0;
    virtual void SetUpContent() = 0;

private:
    TrianglePosition position_;
    std::shared_ptr<BlurredTriangleView> triangle_;
    std::shared_ptr<ui::VisualEffectView> blur_;
    std::shared_ptr<ui::VisualEffectView> vibrancy_;
    bool constraintsCreated_ = false;
};

} // namespace tavlo::shell
