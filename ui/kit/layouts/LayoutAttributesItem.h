#pragma once

#include "platform/ui/dynamics/DynamicItem.h"
#include "platform/ui/lists/CollectionViewLayoutAttributes.h"

namespace tavlo::kit {

// The layout attributes of one collection cell as something a dynamic animator moves: only the
// centre of the frame changes.
class LayoutAttributesItem : public ui::DynamicItem {
public:
    explicit LayoutAttributesItem(ui::CollectionViewLayoutAttributes attributes)
        : attributes_(std::move(attributes))
    {}

    const ui::CollectionViewLayoutAttributes& Attributes() const { return attributes_; }

    ui::Point center() const override
    {
        return {attributes_.frame.midX(), attributes_.frame.midY()};
    }
    void setCenter(ui::Point center) override
    {
        attributes_.frame.origin = {center.x - attributes_.frame.size.width / 2,
                                    center.y - attributes_.frame.size.height / 2};
    }
    ui::Rect bounds() const override { return {{0, 0}, attributes_.frame.size}; }

private:
    ui::CollectionViewLayoutAttributes attributes_;
};

} // namespace tavlo::kit
