/*
 * Keeps a list of child controllers and shows the view of the selected one above the tab bar. Taps
 * arrive through the bar's onSelect in userSelected, where the delegate may refuse them, and then
 * take the same path as a selection made in code, setSelectedIndex. That method swaps the views
 * and pairs the begin and end appearance calls around the swap. The bar holds copies of the items
 * and the index, so they are pushed to it after each change.
 */
#include "platform/ui/controllers/TabBarController.h"

#include <algorithm>

namespace tavlo::ui {

TabBarController::TabBarController()
{
    tabBar_ = std::make_shared<TabBar>();
    tabBar_->onSelect = [this](int index) { userSelected(index); };
}

void TabBarController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view().addSubview(tabBar_);
    // A tab selected before the view existed had no place to go, so its view is put in now.
    if (auto* selected = selectedViewController())
        view().insertSubview(selected->viewPtr(), 0);
}

// Controllers in both the old and the new list stay children and get no parent callbacks; the rest
// are removed or added. Entries must not be null.
void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    auto* old = selectedViewController();
    auto contains = [](const auto& list, const ViewController* c) {
        return std::any_of(list.begin(), list.end(), [c](auto& item) { return item.get() == c; });
    };
    for (auto& tab : tabs_) {
        if (contains(controllers, tab.get()))
            continue;
        if (tab.get() == old) {
            // The view leaves between the begin and end calls, so the disappearance callbacks
            // surround the removal.
            if (onScreen)
                tab->beginAppearanceTransition(false, false);
            if (tab->isViewLoaded())
                tab->view().removeFromSuperview();
            if (onScreen)
                tab->endAppearanceTransition();
            // Forgetting the removed tab keeps the search below from looking for it and lets the
            // first new tab be selected.
            old = nullptr;
        }
        tab->willMoveToParentViewController(nullptr);
        tab->removeFromParentViewController();
        // A tab taken away has left for good.
        finishController(*tab);
    }
    for (auto& tab : controllers) {
        if (contains(tabs_, tab.get()))
            continue;
        addChildViewController(tab);
        tab->didMoveToParentViewController(this);
    }
    tabs_ = std::move(controllers);
    // The selection follows the controller, not the position: if the tab at index 2 is now first
    // in the list, the index becomes 0.
    selected_ = -1;
    for (int i = 0; old && i < int(tabs_.size()); ++i)
        if (tabs_[i].get() == old)
            selected_ = i;
    tabBarItemsChanged();
    if (selected_ < 0 && !tabs_.empty())
        setSelectedIndex(0);
}

ViewController* TabBarController::selectedViewController() const
{
    return selected_ >= 0 && selected_ < int(tabs_.size()) ? tabs_[selected_].get() : nullptr;
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const
{
    if (auto* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(tabs_.size()) || index == selected_)
        return;
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    auto* old = selectedViewController();
    auto* next = tabs_[index].get();
    if (onScreen) {
        if (old)
            old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    if (old && old->isViewLoaded())
        old->view().removeFromSuperview();
    // This must change before layoutChildViews, which sizes whichever controller is selected.
    selected_ = index;
    tabBar_->setSelectedIndex(index);
    if (isViewLoaded()) {
        // Index 0 puts the screen behind the tab bar.
        view().insertSubview(next->viewPtr(), 0);
        layoutChildViews();
    }
    if (onScreen) {
        if (old)
            old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

void TabBarController::userSelected(int index)
{
    if (index < 0 || index >= int(tabs_.size()))
        return;
    auto d = delegate.lock();
    if (d && !d->shouldSelectViewController(*this, *tabs_[index]))
        return;
    setSelectedIndex(index);
    // This also runs when the tapped tab was already selected, although setSelectedIndex does
    // nothing then.
    if (d)
        d->didSelectViewController(*this, *tabs_[index]);
}

void TabBarController::tabBarItemsChanged()
{
    std::vector<TabBarItem> items;
    for (auto& tab : tabs_)
        items.push_back(tab->tabBarItem());
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selected_);
}

void TabBarController::layoutChildViews()
{
    const Rect b = view().bounds();
    // The bar grows by the bottom inset: with an inset of 34 it is 84 high, and a view 800 high
    // leaves 716 for the screen.
    const double barHeight = TabBar::kHeight + view().safeAreaInsets().bottom;
    tabBar_->setFrame({0, b.size.height - barHeight, b.size.width, barHeight});
    if (auto* selected = selectedViewController()) {
        const Size size{b.size.width, b.size.height - barHeight};
        selected->view().setFrame({{0, 0}, size});
        selected->transitionToSize(size);
    }
}

} // namespace tavlo::ui
