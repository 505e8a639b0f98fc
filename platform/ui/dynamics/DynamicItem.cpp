/*
 * Adapts a view to the item interface without keeping it alive: each call locks a weak reference,
 * so once the view is gone, reads give a default point or rectangle and moves do nothing.
 */
#include "platform/ui/dynamics/DynamicItem.h"

#include "platform/ui/View.h"

namespace tavlo::ui {

namespace {

class ViewItem : public DynamicItem {
public:
    explicit ViewItem(std::weak_ptr<View> view) : view_(std::move(view)) {}
    Point center() const override
    {
        auto view = view_.lock();
        return view ? view->center() : Point{};
    }
    void setCenter(Point center) override
    {
        if (auto view = view_.lock())
            view->setCenter(center);
    }
    Rect bounds() const override
    {
        auto view = view_.lock();
        return view ? view->bounds() : Rect{};
    }

private:
    std::weak_ptr<View> view_;
};

} // namespace

std::shared_ptr<DynamicItem> DynamicItem::forView(const std::shared_ptr<View>& view)
{
    return std::make_shared<ViewItem>(view);
}

} // namespace tavlo::ui
