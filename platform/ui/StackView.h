/*
 * Declares a stack that keeps its arranged views in a list of their own, separate from the order
 * of its subviews. Setters and the change hooks from subviews request a new layout, and
 * layoutSubviews then turns the list, spacing, distribution and alignment into frames.
 */
#pragma once

#include "platform/ui/View.h"

#include <map>

namespace tavlo::ui {

// How the length along the axis is shared: the first three change view lengths to fill it, the
// last two widen the gaps and shrink views only when they do not fit.
enum class StackViewDistribution {
    Fill,
    FillEqually,
    FillProportionally,
    EqualSpacing,
    EqualCentering
};
// Placement across the axis. Top and Bottom are the same values as Leading and Trailing, so a
// switch cannot list both names.
enum class StackViewAlignment {
    Fill,
    Leading,
    Top = Leading,
    FirstBaseline,
    Center,
    Trailing,
    Bottom = Trailing,
    LastBaseline
};

// Lines up its arranged subviews along an axis. Each view's natural size comes from its
// constraints or intrinsic size; hidden arranged views collapse and take no spacing.
class StackView : public View {
public:
    StackView() = default;
    explicit StackView(std::vector<std::shared_ptr<View>> arranged);

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(std::shared_ptr<View> view);
    // An index past the end appends, and a null view is ignored.
    void insertArrangedSubview(std::shared_ptr<View> view, std::size_t index);
    // Stops arranging the view; it stays a subview, as it does in UIKit.
    void removeArrangedSubview(const View* view);

    LayoutAxis axis() const { return axis_; }
    void setAxis(LayoutAxis axis);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    void setCustomSpacing(double spacing, const View* after);
    double customSpacingAfter(const View* view) const;
    StackViewDistribution distribution() const { return distribution_; }
    void setDistribution(StackViewDistribution distribution);
    StackViewAlignment alignment() const { return alignment_; }
    void setAlignment(StackViewAlignment alignment);
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool relative);

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void willRemoveSubview(View* view) override;

protected:
    void hiddenSubviewChanged(View* view) override;
    void subviewIntrinsicSizeChanged(View* view) override;

private:
    // The pointers are borrowed from arranged_, so the result must not outlive a change to it.
    std::vector<View*> visibleArranged() const;
    Size naturalSize(View* v, double crossLimit) const;
    void arrangementChanged();

    std::vector<std::shared_ptr<View>> arranged_;
    // Overrides of spacing_, keyed by the view before the gap.
    std::map<const View*, double> customSpacing_;
    LayoutAxis axis_ = LayoutAxis::Horizontal;
    double spacing_ = 0;
    StackViewDistribution distribution_ = StackViewDistribution::Fill;
    StackViewAlignment alignment_ = StackViewAlignment::Fill;
    bool marginsRelative_ = false;
    // Size seen by the last layout pass; the negative start differs from any measured view size.
    Size lastIntrinsic_{-1, -1};
};

} // namespace tavlo::ui
