#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/layout/Solver.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavlo::ui {

class View;

// The one solver behind every active LayoutConstraint (main thread only). Items enter it when
// a constraint first mentions them, bringing their superviews along; views that translate their
// frame into constraints are pinned to that frame so constrained views can sit beside them.
class LayoutEngine {
public:
    static LayoutEngine& shared();

    void activate(std::shared_ptr<LayoutConstraint> constraint);
    void deactivate(LayoutConstraint* constraint);
    void constraintChanged(LayoutConstraint* constraint);
    void itemDestroyed(LayoutItem* item);
    // Re-pin after a frame, margin, hierarchy or translation change.
    void pinsChanged(LayoutItem* item);
    void intrinsicSizeChanged(View* view);
    void superviewChanged(View* view, View* oldSuperview);
    bool contains(const LayoutItem* item) const;
    // Deactivates constraints between `subtree` (a view leaving its superview) and the rest,
    // as the other side is no longer in the same hierarchy.
    void detachSubtree(View* subtree);

    // Brings the solution up to date.
    void update();
    bool isDirty() const { return dirty_; }
    // The frame the solution gives `view` in its superview, for views placed by constraints.
    std::optional<Rect> solvedFrame(View* view);
    // Solves `view` towards `target` with its own size pins lifted; nullopt when the view holds
    // no constraints.
    std::optional<Size> fittingSize(View* view, Size target, float hPriority, float vPriority);

    std::size_t activeCount() const { return active_.size(); }
    std::size_t brokenCount() const { return broken_; }
    layout::Solver& solverForTesting() { return solver_; }
    void resetForTesting();

private:
    struct ItemState {
        int refs = 0;
        std::vector<layout::Constraint> pins;
        std::vector<layout::Constraint> intrinsic;
        bool pinsDirty = true;
        bool intrinsicDirty = true;
    };
    struct Active {
        std::shared_ptr<LayoutConstraint> owner;
        layout::Constraint installed;
    };

    void retain(LayoutItem* item);
    void release(LayoutItem* item);
    LayoutItem* parentOf(LayoutItem* item);
    void install(Active& active);
    void uninstall(Active& active);
    bool tryAdd(const layout::Constraint& c, const std::string& what);
    void refreshPins(LayoutItem* item, ItemState& state);
    void refreshIntrinsic(View* view, ItemState& state);
    void removeAll(std::vector<layout::Constraint>& list);

    layout::Solver solver_;
    std::unordered_map<LayoutItem*, ItemState> items_;
    std::unordered_map<LayoutConstraint*, Active> active_;
    std::vector<LayoutConstraint*> pending_;
    std::unordered_set<LayoutItem*> dirtyItems_;
    std::vector<View*> intrinsicQueue_;
    bool dirty_ = false;
    std::size_t broken_ = 0;
};

} // namespace tavlo::ui
