#pragma once

#include "platform/ui/dynamics/DynamicAnimator.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include <memory>
#include <optional>

namespace tavlo::kit {

// How stiff the springs of the springy layout are.
enum class SpringPreset { Stiff = 0, Standard = 1, Loose = 2 };

// A flow layout whose items hang on springs: while the user scrolls, items near the finger
// follow at once and items far from it trail behind and settle, so the grid ripples. The flow
// layout decides where items belong; a dynamic animator with one attachment per item near the
// visible area decides where they are drawn.
class BounceCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
public:
    // Only items this far around the visible area carry springs.
    static constexpr double kSpringBand = 200;
    // Items this far from the finger move by the whole scroll; nearer ones by a fraction.
    static constexpr double kResistanceDistance = 1000;

    BounceCollectionViewFlowLayout();
    explicit BounceCollectionViewFlowLayout(SpringPreset preset);
    // The spring values of a preset by its number; an unknown number gives 0 for both.
    static double DampingFor(int preset);
    static double FrequencyFor(int preset);

    double Damping() const { return damping_; }
    double Frequency() const { return frequency_; }
    // Applies to springs created afterwards; existing springs keep their values.
    void SetDamping(double damping) { damping_ = damping; }
    void SetFrequency(double frequency) { frequency_ = frequency; }
    ui::DynamicAnimator& Animator() { return *animator_; }

    // How far an item moves for a scroll of `delta` when it is `distance` from the finger:
    // never further than the scroll itself.
    static double ScrollShift(double delta, double distance);

    void prepareLayout() override;
    std::vector<ui::CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(ui::Rect rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(ui::Rect newBounds) const override;

private:
    void ShiftItems(ui::Rect newBounds) const;

    std::unique_ptr<ui::DynamicAnimator> animator_;
    double damping_ = 0.7;
    double frequency_ = 1.5;
    // The area whose items carry springs, and the scroll position last seen.
    ui::Rect springBand_;
    mutable std::optional<ui::Point> lastOrigin_;
    mutable double lastWidth_ = -1;
};

} // namespace tavlo::kit
