/*
 * Makes the cells of a flow layout trail behind a scroll and spring back. prepareLayout takes
 * resting positions from the flow layout and ties each nearby cell to its own by a spring in the
 * animator; layout queries then answer from the animator's moving items. A bounds change pushes
 * those items off their anchors, and each animator step invalidates the layout so that the new
 * positions show. The last origin and width are remembered between calls to measure scrolling and
 * detect resizing.
 */
#include "ui/kit/layouts/BounceCollectionViewFlowLayout.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/dynamics/AttachmentBehavior.h"
#include "platform/ui/lists/CollectionView.h"
#include "ui/kit/layouts/LayoutAttributesItem.h"
#include "ui/kit/utilities/ViewUtilities.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavlo::kit {
namespace {

struct SpringValues {
    double damping;
    double frequency;
};

SpringValues SpringsOf(int preset)
{
    // The damping values are single-precision constants, as the presets were tuned with them.
    switch (preset) {
    case 0:
        return {double(0.8f), 2.0};
    case 1:
        return {double(0.7f), 1.5};
    case 2:
        return {double(0.5f), 1.0};
    default:
        // Numbers other than 0 to 2 give zero for both values.
        return {0, 0};
    }
}

// Null for a behaviour that is not an attachment or holds another kind of item; callers skip
// those.
const LayoutAttributesItem* AttributesOf(const ui::DynamicBehavior& behavior)
{
    const auto* attachment = dynamic_cast<const ui::AttachmentBehavior*>(&behavior);
    return attachment ? dynamic_cast<const LayoutAttributesItem*>(attachment->item().get())
                      : nullptr;
}

} // namespace

BounceCollectionViewFlowLayout::BounceCollectionViewFlowLayout()
    : animator_(std::make_unique<ui::DynamicAnimator>([this] {
          // Each step of the springs lays the collection out again; preparing again also gives
          // items that came near the visible area their springs.
          invalidateLayout();
      }))
{}

BounceCollectionViewFlowLayout::BounceCollectionViewFlowLayout(SpringPreset preset)
    : BounceCollectionViewFlowLayout()
{
    damping_ = DampingFor(int(preset));
    frequency_ = FrequencyFor(int(preset));
}

double BounceCollectionViewFlowLayout::DampingFor(int preset)
{
    return SpringsOf(preset).damping;
}

double BounceCollectionViewFlowLayout::FrequencyFor(int preset)
{
    return SpringsOf(preset).frequency;
}

double BounceCollectionViewFlowLayout::ScrollShift(double delta, double distance)
{
    // The shift grows with distance from the touch and is capped at the scroll itself. For a delta
    // of 10, half of kResistanceDistance gives 5, and twice that distance gives min(10, 20) = 10.
    // A delta of -10 needs max instead: at half the distance, max(-10, -5) = -5.
    const double resistance = distance / kResistanceDistance;
    return delta >= 0 ? std::min(delta, delta * resistance) : std::max(delta, delta * resistance);
}

void BounceCollectionViewFlowLayout::prepareLayout()
{
    CollectionViewFlowLayout::prepareLayout();
    auto* view = collectionView();
    if (!view)
        return;
    // Negative insets enlarge the rectangle, so cells just outside the visible area get springs
    // before they scroll in.
    springBand_ = view->bounds().insetBy(-kSpringBand, -kSpringBand);
    // Set only while empty; afterwards ShiftItems maintains it, and overwriting it here could
    // swallow a scroll not yet measured.
    if (!lastOrigin_)
        lastOrigin_ = view->bounds().origin;
    if (lastWidth_ < 0)
        lastWidth_ = view->bounds().size.width;
    std::set<ui::IndexPath> near;
    std::vector<ui::CollectionViewLayoutAttributes> cells;
    // The qualified call gives the flow layout's resting positions; the override in this class
    // would return only items the animator already has.
    for (auto& attributes :
         CollectionViewFlowLayout::layoutAttributesForElementsInRect(springBand_)) {
        if (attributes.category != ui::CollectionElementCategory::Cell)
            continue;
        // The path is recorded before the next line moves the attributes away.
        near.insert(attributes.indexPath);
        cells.push_back(std::move(attributes));
    }

    // Items that left the band lose their springs; those still near keep theirs.
    std::set<ui::IndexPath> held;
    // Collected first and removed after the loop, so the behaviours are not changed while being
    // iterated.
    std::vector<const ui::DynamicBehavior*> far;
    for (const auto& behavior : animator_->behaviors()) {
        const auto* item = AttributesOf(*behavior);
        if (!item)
            continue;
        if (near.count(item->Attributes().indexPath))
            held.insert(item->Attributes().indexPath);
        else
            far.push_back(behavior.get());
    }
    for (const auto* behavior : far)
        animator_->removeBehavior(behavior);

    for (auto& attributes : cells) {
        // A cell that already has a spring keeps its current displacement; a second spring would
        // add a duplicate item for the same path.
        if (held.count(attributes.indexPath))
            continue;
        auto item = std::make_shared<LayoutAttributesItem>(std::move(attributes));
        const auto anchor = ViewUtilities::FloorPoint(item->center());
        // Centre and anchor are the same point and the spring has length zero, so a new item
        // starts at rest.
        item->setCenter(anchor);
        auto spring = std::make_shared<ui::AttachmentBehavior>(item, anchor);
        spring->setLength(0);
        ViewUtilities::AttachWithSpring(*animator_, spring, damping_, frequency_);
    }
}

std::vector<ui::CollectionViewLayoutAttributes>
BounceCollectionViewFlowLayout::layoutAttributesForElementsInRect(ui::Rect rect) const
{
    std::vector<ui::CollectionViewLayoutAttributes> found;
    for (const auto& item : animator_->itemsInRect(rect)) {
        if (const auto* attributes = dynamic_cast<const LayoutAttributesItem*>(item.get()))
            found.push_back(attributes->Attributes());
    }
    return found;
}

std::optional<ui::CollectionViewLayoutAttributes>
BounceCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const
{
    for (const auto& behavior : animator_->behaviors()) {
        // A cell with a spring reports its current, possibly displaced position; for others the
        // flow layout answers below.
        if (const auto* item = AttributesOf(*behavior);
            item && item->Attributes().indexPath == indexPath)
            return item->Attributes();
    }
    return CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
}

bool BounceCollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(ui::Rect newBounds) const
{
    // Runs whatever the answer turns out to be, since a scroll inside the band must still move the
    // items.
    ShiftItems(newBounds);
    // A negative width means none has been recorded, so the first one does not count as a change.
    // Going from 390 to 844 does.
    const bool widthChanged = lastWidth_ >= 0 && newBounds.size.width != lastWidth_;
    lastWidth_ = newBounds.size.width;
    // A pure scroll moves items by their springs, not by a new layout, unless it reaches past
    // the items that carry springs.
    return widthChanged || !springBand_.contains(newBounds);
}

void BounceCollectionViewFlowLayout::ShiftItems(ui::Rect newBounds) const
{
    auto* view = collectionView();
    // The collection reports a scroll after it happened, so the previous position is the one
    // remembered here.
    const ui::Point previous = lastOrigin_.value_or(newBounds.origin);
    // Stored before the early returns, so the next delta starts from here. Moving from y = 100 to
    // y = 130 gives a delta of 30.
    lastOrigin_ = newBounds.origin;
    if (!view)
        return;
    const ui::Point touch = view->panGestureRecognizer().locationInView(view);
    const bool vertical = scrollDirection == ui::CollectionViewScrollDirection::Vertical;
    const double delta =
        vertical ? newBounds.origin.y - previous.y : newBounds.origin.x - previous.x;
    if (delta == 0)
        return;
    for (const auto& behavior : animator_->behaviors()) {
        auto* attachment = dynamic_cast<ui::AttachmentBehavior*>(behavior.get());
        auto* item =
            attachment ? dynamic_cast<LayoutAttributesItem*>(attachment->item().get()) : nullptr;
        if (!item)
            continue;
        const auto anchor = attachment->anchorPoint();
        // Only the scroll axis counts, and distance is taken to the fixed anchor, so an item's own
        // swing does not alter its resistance.
        const double distance =
            vertical ? std::abs(touch.y - anchor.y) : std::abs(touch.x - anchor.x);
        auto center = item->center();
        (vertical ? center.y : center.x) += ScrollShift(delta, distance);
        item->setCenter(ViewUtilities::FloorPoint(center));
        // The animator keeps its own state for each item, so a centre changed from outside must be
        // announced to it.
        animator_->updateItemUsingCurrentState(*item);
    }
}

} // namespace tavlo::kit
