#pragma once

#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutItem.h"

#include <functional>
#include <string>

namespace tavlo::ui {

// A rectangle in a view's coordinate space that constraints can use without a view. The guides
// a view provides (margins, safe area) follow their owner; others are placed by constraints.
class LayoutGuide : public LayoutItem {
public:
    // Where a guide provided by its owner lies, in the owner's bounds before scrolling; empty
    // for guides placed by constraints.
    using Placement = std::function<std::vector<layout::Constraint>(LayoutGuide&)>;

    LayoutGuide() = default;
    explicit LayoutGuide(std::string identifier) : identifier_(std::move(identifier)) {}

    View* owningView() override { return owner_; }
    // The solved frame in the owner's coordinates.
    Rect layoutFrame();
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    LayoutXAxisAnchor leadingAnchor() { return {this, LayoutAttribute::Leading}; }
    LayoutXAxisAnchor trailingAnchor() { return {this, LayoutAttribute::Trailing}; }
    LayoutXAxisAnchor leftAnchor() { return {this, LayoutAttribute::Left}; }
    LayoutXAxisAnchor rightAnchor() { return {this, LayoutAttribute::Right}; }
    LayoutXAxisAnchor centerXAnchor() { return {this, LayoutAttribute::CenterX}; }
    LayoutYAxisAnchor topAnchor() { return {this, LayoutAttribute::Top}; }
    LayoutYAxisAnchor bottomAnchor() { return {this, LayoutAttribute::Bottom}; }
    LayoutYAxisAnchor centerYAnchor() { return {this, LayoutAttribute::CenterY}; }
    LayoutDimension widthAnchor() { return {this, LayoutAttribute::Width}; }
    LayoutDimension heightAnchor() { return {this, LayoutAttribute::Height}; }

    // Owner side.
    void setOwner(View* owner) { owner_ = owner; }
    void setPlacement(Placement placement) { placement_ = std::move(placement); }
    const Placement& placement() const { return placement_; }
    // Tells the engine the placement's numbers changed.
    void placementChanged();

private:
    View* owner_ = nullptr;
    std::string identifier_;
    Placement placement_;
};

} // namespace tavlo::ui
