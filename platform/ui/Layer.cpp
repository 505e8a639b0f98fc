/*
 * Maintains the layer tree and reports changes up through it. Inserting and removing keep the
 * parent's owning list and the child's raw back pointer in step, and an edit that alters the list
 * ends in changed(), which follows the back pointers to a handler. outline() stands apart from the
 * tree and builds a path from the corner attributes.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <numbers>

namespace tavlo::ui {

void Layer::changed()
{
    // The nearest layer with a handler gets the report and the walk stops there, so one change is
    // reported once. Without a handler on the way up, nothing happens.
    for (Layer* l = this; l; l = l->superlayer_)
        if (l->onChange_) {
            l->onChange_();
            return;
        }
}

void Layer::setShadowPath(std::optional<Path> p)
{
    shadowPath_ = std::move(p);
    changed();
}

void Layer::setMask(std::shared_ptr<Layer> mask)
{
    mask_ = std::move(mask);
    if (mask_)
        mask_->superlayer_ = this;
    changed();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index)
{
    if (!layer || layer.get() == this)
        return;
    // Detaching first keeps the layer out of two lists at once. If it already sits in this one,
    // `index` counts positions after its removal; an index past the end appends.
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + std::min(index, sublayers_.size()), std::move(layer));
    changed();
}

void Layer::removeFromSuperlayer()
{
    Layer* parent = superlayer_;
    if (!parent)
        return;
    superlayer_ = nullptr;
    auto& list = parent->sublayers_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& l) { return l.get() == this; });
    if (it != list.end()) {
        auto keep = *it; // keep alive until the list no longer holds it
        list.erase(it);
        parent->changed();
    }
}

Path Layer::outline(const Rect& b) const
{
    // Half the shorter side is the limit: a radius of 30 on a 100x40 rect becomes 20. The outer
    // max() turns a negative result into 0, which gives a plain rectangle.
    const double r = std::max(0.0, std::min({cornerRadius_, b.width() / 2, b.height() / 2}));
    if (r == 0)
        return Path::rect(b);
    if (maskedCorners_ == unsigned(CornerMask::All))
        return Path::roundedRect(b, r);
    const double pi = std::numbers::pi;
    auto radius = [&](CornerMask c) { return (maskedCorners_ & unsigned(c)) ? r : 0.0; };
    const double tl = radius(CornerMask::MinXMinY), tr = radius(CornerMask::MaxXMinY),
                 bl = radius(CornerMask::MinXMaxY), br = radius(CornerMask::MaxXMaxY);
    Path p;
    // Starts just past the top-left rounding and visits top right, bottom right, bottom left and
    // top left. Angles grow from the x axis towards positive y, so -pi/2 is the top of a corner
    // circle and 0 its right side.
    p.moveTo({b.minX() + tl, b.minY()});
    if (tr > 0)
        p.addArc({b.maxX() - tr, b.minY() + tr}, tr, -pi / 2, 0);
    else
        p.lineTo({b.maxX(), b.minY()});
    if (br > 0)
        p.addArc({b.maxX() - br, b.maxY() - br}, br, 0, pi / 2);
    else
        p.lineTo({b.maxX(), b.maxY()});
    if (bl > 0)
        p.addArc({b.minX() + bl, b.maxY() - bl}, bl, pi / 2, pi);
    else
        p.lineTo({b.minX(), b.maxY()});
    if (tl > 0)
        p.addArc({b.minX() + tl, b.minY() + tl}, tl, pi, 3 * pi / 2);
    else
        p.lineTo({b.minX(), b.minY()});
    p.close();
    return p;
}

} // namespace tavlo::ui
