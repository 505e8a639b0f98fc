#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tavlo::channels {

// The line at the present time across the guide grid: a bar in the accent colour with a dot
// on top. Its place and size are the screen's. Main thread only.
class EPGTimeIndicatorView : public ui::View {
public:
    static constexpr double kWidth = 3;

    EPGTimeIndicatorView();

    const ui::View& Line() const { return *line_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> line_;
};

} // namespace tavlo::channels
