#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace tavlo::ui {

class View;

// Something a dynamic animator moves: a view, or the layout attributes of a collection view
// cell. Only the centre changes; the bounds give the size.
class DynamicItem {
public:
    virtual ~DynamicItem() = default;
    virtual Point center() const = 0;
    virtual void setCenter(Point center) = 0;
    virtual Rect bounds() const = 0;

    // An item that moves `view`; it holds the view weakly.
    static std::shared_ptr<DynamicItem> forView(const std::shared_ptr<View>& view);
};

} // namespace tavlo::ui
