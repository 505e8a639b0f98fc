#pragma once

#include "platform/base/DateTime.h"
#include "platform/ui/View.h"

#include <memory>

namespace tavlo::ui {
class StackView;
}

namespace tavlo::channels {

// The time ruler above the guide grid for one day from local midnight: an hour label at every
// full hour and a tick at every quarter hour, in equal slots, so that once the ruler is as wide
// as the grid's content each label starts at its hour's place. Built once for the day given.
// Main thread only.
class EPGRulerView : public ui::View {
public:
    static constexpr double kLabelFontSize = 11;
    static constexpr int kMinutesPerSlot = 15;

    // `day` is the local date whose midnight the ruler starts at.
    explicit EPGRulerView(base::DateTime day);

    ui::StackView& Slots() const { return *stack_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::StackView> stack_;
};

} // namespace tavlo::channels
