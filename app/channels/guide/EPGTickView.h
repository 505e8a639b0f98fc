#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tavlo::channels {

// The quarter-hour mark of the guide's ruler: a 3 × 8 point bar standing on the bottom-left
// corner of its slot. Main thread only.
class EPGTickView : public ui::View {
public:
    static constexpr double kMarkWidth = 3;
    static constexpr double kMarkHeight = 8;

    EPGTickView();

    const ui::View& Mark() const { return *mark_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> mark_;
};

} // namespace tavlo::channels
