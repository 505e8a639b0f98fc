/*
 * Feeds one solver with the constraints, frame pins and intrinsic sizes of the items in use, and
 * reads frames back. Activation and change notices mostly record work in queues; update() drains
 * these in order and publishes the solved values into the items' variables, which solvedFrame and
 * fittingSize then read. Items are reference counted by active constraints and by child items, so
 * the chain up to the root stays known while something below needs it. Measuring a view can
 * re-enter the engine, so its state must be consistent before each measurement.
 */
#include "platform/ui/LayoutEngine.h"

#include "platform/base/Logger.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace tavlo::ui {

using layout::Constraint;
using layout::Expression;
using Op = layout::RelationalOperator;

namespace {
// Frames given by a container yield to the item's own constraints only while it is measured.
const double kContainerPinStrength = StrengthForPriority(999.9f);
} // namespace

LayoutEngine& LayoutEngine::shared()
{
    static LayoutEngine engine;
    return engine;
}

void LayoutEngine::resetForTesting()
{
    for (auto& [ptr, active] : active_)
        active.owner->setActiveFlag(false);
    active_.clear();
    items_.clear();
    pending_.clear();
    dirtyItems_.clear();
    intrinsicQueue_.clear();
    solver_.reset();
    broken_ = 0;
}

// A guide's parent is its owning view, a view's is its superview; null at the root ends the
// recursion in retain and release.
LayoutItem* LayoutEngine::parentOf(LayoutItem* item)
{
    View* owner = item->owningView();
    if (owner == item)
        return owner->superview();
    return owner;
}

bool LayoutEngine::contains(const LayoutItem* item) const
{
    return items_.count(const_cast<LayoutItem*>(item)) != 0;
}

// Only the first reference queues the item and retains its parent. Two constraints on one button
// give the button 2 references but add just 1 to its superview. A new ItemState starts with both
// dirty flags set, so update() will pin and measure it.
void LayoutEngine::retain(LayoutItem* item)
{
    if (!item)
        return;
    auto& state = items_[item];
    if (state.refs++ > 0)
        return;
    dirtyItems_.insert(item);
    dirty_ = true;
    retain(parentOf(item));
}

// Mirrors retain: the last reference takes the item's own constraints out of the solver, then
// gives back the one reference held on its parent. The parent is looked up at this moment, so a
// change of superview must be reported to keep the counts balanced.
void LayoutEngine::release(LayoutItem* item)
{
    if (!item)
        return;
    auto it = items_.find(item);
    if (it == items_.end() || --it->second.refs > 0)
        return;
    removeAll(it->second.pins);
    removeAll(it->second.intrinsic);
    items_.erase(it);
    dirtyItems_.erase(item);
    if (item->owningView() == item)
        std::erase(intrinsicQueue_, item->owningView());
    dirty_ = true;
    release(parentOf(item));
}

void LayoutEngine::removeAll(std::vector<Constraint>& list)
{
    for (const auto& c : list)
        if (solver_.hasConstraint(c))
            solver_.removeConstraint(c);
    list.clear();
}

// A false result means the solver does not hold the constraint, so callers must not record it for
// later removal.
bool LayoutEngine::tryAdd(const Constraint& c, const std::string& what)
{
    try {
        solver_.addConstraint(c);
        return true;
    } catch (const layout::UnsatisfiableConstraint&) {
        ++broken_;
        base::FallbackLogger("ui.layout")
            ->Warning("Unable to satisfy constraints; breaking {}", what);
        return false;
    }
}

void LayoutEngine::activate(std::shared_ptr<LayoutConstraint> constraint)
{
    LayoutConstraint* key = constraint.get();
    if (active_.count(key))
        return;
    retain(constraint->firstItem());
    retain(constraint->secondItem());
    constraint->setActiveFlag(true);
    active_.emplace(key, Active{std::move(constraint), {}});
    // The solver is not touched until update(), so a batch of activations is solved together.
    pending_.push_back(key);
    dirty_ = true;
}

void LayoutEngine::deactivate(LayoutConstraint* constraint)
{
    auto it = active_.find(constraint);
    if (it == active_.end())
        return;
    auto owner = it->second.owner; // keeps it alive while we finish
    uninstall(it->second);
    // The key may remain in pending_; update() uses it just for a lookup in active_ and skips it
    // when not found.
    active_.erase(it);
    owner->setActiveFlag(false);
    release(owner->firstItem());
    release(owner->secondItem());
    dirty_ = true;
}

void LayoutEngine::constraintChanged(LayoutConstraint* constraint)
{
    auto it = active_.find(constraint);
    if (it == active_.end())
        return;
    uninstall(it->second);
    pending_.push_back(constraint);
    dirty_ = true;
}

// Builds the solver constraint from the current constant and priority. If it can't be satisfied,
// installed stays null while the constraint remains active; a later change to either value queues
// it for another try.
void LayoutEngine::install(Active& active)
{
    Constraint c = active.owner->makeSolverConstraint();
    if (tryAdd(c, active.owner->description()))
        active.installed = c;
}

void LayoutEngine::uninstall(Active& active)
{
    if (!active.installed.isNull() && solver_.hasConstraint(active.installed))
        solver_.removeConstraint(active.installed);
    active.installed = {};
}

void LayoutEngine::itemDestroyed(LayoutItem* item)
{
    // Keys are gathered first because deactivate erases from active_, which would invalidate the
    // loop's iterator.
    std::vector<LayoutConstraint*> gone;
    for (auto& [key, active] : active_)
        if (active.owner->firstItem() == item || active.owner->secondItem() == item)
            gone.push_back(key);
    for (LayoutConstraint* key : gone)
        deactivate(key);
    // Inactive ones forget it too, so none can be activated with a dangling item.
    for (auto& weak : item->takeReferencingConstraints())
        if (auto c = weak.lock())
            c->itemGone();
    auto it = items_.find(item);
    if (it != items_.end()) {
        // Still held by descendants that outlive it: forget it; they re-pin to their new parent.
        removeAll(it->second.pins);
        removeAll(it->second.intrinsic);
        items_.erase(it);
    }
    dirtyItems_.erase(item);
    std::erase_if(intrinsicQueue_, [item](View* v) { return static_cast<LayoutItem*>(v) == item; });
}

// A guide counts as part of its owning view. Constraints with both items inside, or with no second
// item, stay active.
void LayoutEngine::detachSubtree(View* subtree)
{
    auto inside = [subtree](LayoutItem* item) {
        View* owner = item ? item->owningView() : nullptr;
        return owner && owner->isDescendantOf(subtree);
    };
    std::vector<LayoutConstraint*> crossing;
    for (auto& [key, active] : active_) {
        LayoutItem* a = active.owner->firstItem();
        LayoutItem* b = active.owner->secondItem();
        if (b && inside(a) != inside(b))
            crossing.push_back(key);
    }
    for (LayoutConstraint* key : crossing)
        deactivate(key);
}

void LayoutEngine::pinsChanged(LayoutItem* item)
{
    auto it = items_.find(item);
    if (it == items_.end())
        return;
    it->second.pinsDirty = true;
    dirtyItems_.insert(item);
    dirty_ = true;
}

void LayoutEngine::intrinsicSizeChanged(View* view)
{
    auto it = items_.find(view);
    if (it == items_.end())
        return;
    it->second.intrinsicDirty = true;
    dirtyItems_.insert(view);
    dirty_ = true;
}

void LayoutEngine::superviewChanged(View* view, View* oldSuperview)
{
    auto it = items_.find(view);
    if (it == items_.end())
        return;
    // Moves this view's one parent reference from the old superview to the new; pins are then
    // rebuilt because they use the parent's variables.
    if (oldSuperview && items_.count(oldSuperview))
        release(oldSuperview);
    retain(view->superview());
    pinsChanged(view);
}

// Views with a fixed frame, or one given by their superview, get four pins; a root placed by
// constraints gets just its origin set to 0, 0; other views get none. A frame of (10, 20, 100, 50)
// becomes left == parent.left + 10, top == parent.top + 20, width == 100 and height == 50.
// fittingSize relies on this order, with width and height at indexes 2 and 3.
void LayoutEngine::refreshPins(LayoutItem* item, ItemState& state)
{
    removeAll(state.pins);
    View* view = item->owningView();
    std::vector<Constraint> pins;
    if (view == item) {
        View* parent = view->superview();
        const bool fixed = view->translatesAutoresizingMaskIntoConstraints();
        if (fixed || view->isLaidOutBySuperview()) {
            const double s = fixed ? layout::strength::required : kContainerPinStrength;
            const Rect f = view->frame();
            Expression px = parent ? Expression(parent->leftVariable()) : Expression(0.0);
            Expression py = parent ? Expression(parent->topVariable()) : Expression(0.0);
            pins.emplace_back(item->leftVariable(), Op::Equal, px + f.origin.x, s);
            pins.emplace_back(item->topVariable(), Op::Equal, py + f.origin.y, s);
            pins.emplace_back(item->widthVariable(), Op::Equal, f.size.width, s);
            pins.emplace_back(item->heightVariable(), Op::Equal, f.size.height, s);
        } else if (!parent) {
            pins.emplace_back(item->leftVariable(), Op::Equal, 0.0);
            pins.emplace_back(item->topVariable(), Op::Equal, 0.0);
        }
    } else if (auto* guide = dynamic_cast<LayoutGuide*>(item); guide && guide->placement()) {
        pins = guide->placement()(*guide);
    }
    for (const auto& c : pins)
        if (tryAdd(c, "a frame pin of " + c.toString()))
            state.pins.push_back(c);
    state.pinsDirty = false;
}

void LayoutEngine::refreshIntrinsic(View* view, ItemState& stateRef)
{
    // Cleared before measuring so that a nested update() doesn't measure this view again.
    stateRef.intrinsicDirty = false;
    const bool translates = view->translatesAutoresizingMaskIntoConstraints();
    // Measure first: it may re-enter the engine, which must see this view's old constraints.
    const Size size = translates ? Size{} : view->intrinsicContentSize();
    // Measuring may have released the view, so the entry is looked up again and stateRef is not
    // used past this point.
    auto found = items_.find(view);
    if (found == items_.end())
        return;
    ItemState& state = found->second;
    removeAll(state.intrinsic);
    if (translates)
        return;
    auto add = [&](const layout::Variable& v, double value, LayoutAxis axis) {
        // A negative value means no intrinsic size on this axis.
        if (value < 0)
            return;
        // With a width of 80, hugging 250 and resistance 750, width <= 80 has strength 15,625,000
        // and width >= 80 has 421,875,000, so the view stretches more readily than it shrinks.
        Constraint hug(v, Op::LessOrEqual, value,
                       StrengthForPriority(view->contentHuggingPriority(axis)));
        Constraint resist(v, Op::GreaterOrEqual, value,
                          StrengthForPriority(view->contentCompressionResistancePriority(axis)));
        for (const auto& c : {hug, resist})
            if (tryAdd(c, "an intrinsic size of " + c.toString()))
                state.intrinsic.push_back(c);
    };
    add(view->widthVariable(), size.width, LayoutAxis::Horizontal);
    add(view->heightVariable(), size.height, LayoutAxis::Vertical);
}

void LayoutEngine::update()
{
    if (!dirty_)
        return;
    // Pins first, then waiting constraints, then intrinsic sizes: measuring a container measures
    // its content through the engine, which must by then hold everything else. Measuring may
    // come back here; taking one item at a time lets that inner call finish the rest first.
    while (!dirtyItems_.empty()) {
        LayoutItem* item = *dirtyItems_.begin();
        dirtyItems_.erase(dirtyItems_.begin());
        auto it = items_.find(item);
        if (it == items_.end())
            continue;
        if (it->second.pinsDirty)
            refreshPins(item, it->second);
        if (it->second.intrinsicDirty && item->owningView() == item)
            intrinsicQueue_.push_back(item->owningView());
    }
    while (!pending_.empty()) {
        LayoutConstraint* key = pending_.front();
        pending_.erase(pending_.begin());
        auto it = active_.find(key);
        // A constraint changed twice can be queued twice; once the first entry has installed it,
        // the second is skipped.
        if (it != active_.end() && it->second.installed.isNull())
            install(it->second);
    }
    while (!intrinsicQueue_.empty()) {
        View* view = intrinsicQueue_.front();
        intrinsicQueue_.erase(intrinsicQueue_.begin());
        auto it = items_.find(view);
        if (it != items_.end() && it->second.intrinsicDirty)
            refreshIntrinsic(view, it->second);
    }
    solver_.updateVariables();
    // Not simply false: measuring may have queued more work for a loop that had already finished.
    dirty_ = !dirtyItems_.empty() || !pending_.empty() || !intrinsicQueue_.empty();
}

std::optional<Rect> LayoutEngine::solvedFrame(View* view)
{
    if (!contains(view) || view->translatesAutoresizingMaskIntoConstraints() ||
        view->isLaidOutBySuperview())
        return std::nullopt;
    update();
    Rect r = view->solvedRect();
    if (View* parent = view->superview()) {
        const Rect p = parent->solvedRect();
        // Variables are in root space: a left of 130 in a parent at 100 gives x = 30.
        r.origin = r.origin - p.origin;
    }
    return r;
}

std::optional<Size> LayoutEngine::fittingSize(View* view, Size target, float hPriority,
                                              float vPriority)
{
    if (!contains(view))
        return std::nullopt;
    update();
    auto& state = items_[view];
    std::vector<Constraint> lifted;
    // With fewer than four pins the view is not fully frame-pinned, and indexes 2 and 3 would not
    // reliably be width and height.
    if (state.pins.size() == 4) {
        lifted = {state.pins[2], state.pins[3]};
        for (const auto& c : lifted)
            solver_.removeConstraint(c);
    }
    // The target competes by priority: a height of 0 at a low vPriority shrinks the view until
    // stronger constraints stop it.
    Constraint w(view->widthVariable(), Op::Equal, target.width, StrengthForPriority(hPriority));
    Constraint h(view->heightVariable(), Op::Equal, target.height, StrengthForPriority(vPriority));
    const bool addedW = tryAdd(w, "a fitting width");
    const bool addedH = tryAdd(h, "a fitting height");
    solver_.updateVariables();
    const Size result{view->widthVariable().value(), view->heightVariable().value()};
    if (addedW)
        solver_.removeConstraint(w);
    if (addedH)
        solver_.removeConstraint(h);
    for (const auto& c : lifted)
        solver_.addConstraint(c);
    // Puts the normal solution back into the variables, so later reads don't see the trial size.
    solver_.updateVariables();
    return result;
}

} // namespace tavlo::ui
