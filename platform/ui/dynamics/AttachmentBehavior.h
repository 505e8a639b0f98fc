#pragma once

#include "platform/ui/dynamics/DynamicBehavior.h"

namespace tavlo::ui {

// Ties an item's centre to an anchor point. With a frequency above zero the tie is a spring of
// that frequency (in hertz) and damping ratio (1 is critically damped); at zero it is rigid.
// The length is the distance it keeps; it starts as the item's distance from the anchor.
class AttachmentBehavior : public DynamicBehavior {
public:
    AttachmentBehavior(std::shared_ptr<DynamicItem> item, Point anchorPoint);

    const std::shared_ptr<DynamicItem>& item() const { return item_; }
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point anchor) { anchor_ = anchor; }
    double length() const { return length_; }
    void setLength(double length) { length_ = length; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping; }
    double frequency() const { return frequency_; }
    void setFrequency(double frequency) { frequency_ = frequency; }

    std::vector<std::shared_ptr<DynamicItem>> items() const override { return {item_}; }
    Point acceleration(const DynamicItem& item, Point position, Point velocity) const override;
    Point restingPosition(const DynamicItem& item, Point position) const override;

private:
    std::shared_ptr<DynamicItem> item_;
    Point anchor_;
    double length_;
    double damping_ = 0;
    double frequency_ = 0;
};

} // namespace tavlo::ui
