/*
 * Declares a container that switches between child controllers, and the delegate that can refuse
 * or follow the user's taps. The children, the selected index and the bar have to agree, so
 * changes go through setViewControllers, setSelectedIndex and tabBarItemsChanged rather than
 * straight to the bar.
 */
#pragma once

#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/ViewController.h"

namespace tavlo::ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked on a tap, before anything changes; false leaves the selection as it is. A call to
    // setSelectedIndex doesn't ask.
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Screens side by side behind a tab bar; one shows at a time.
class TabBarController : public ViewController {
public:
    TabBarController();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    TabBar& tabBar() { return *tabBar_; }
    std::weak_ptr<TabBarControllerDelegate> delegate;
    // Re-reads the tabs' titles and images.
    void tabBarItemsChanged();

    void viewDidLoad() override;
    std::vector<ViewController*> childrenForAppearance() const override;
    ViewController* visibleChildForKeys() const override { return selectedViewController(); }

protected:
    void layoutChildViews() override;

private:
    void userSelected(int index);
    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::shared_ptr<TabBar> tabBar_;
    // An index into tabs_, or -1 while there are no tabs.
    int selected_ = -1;
};

} // namespace tavlo::ui
