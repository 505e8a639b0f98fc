#pragma once

#include "platform/ui/controllers/BarButtonItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ui {

class View;
class ViewController;

enum class LargeTitleDisplayMode { Automatic, Always, Never };

// What a navigation bar shows while its view controller is on top: title, buttons and the
// back button that leads to it from the next screen.
class NavigationItem {
public:
    using ItemList = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleMode_; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);
    const ItemList& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(ItemList items);
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const ItemList& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(ItemList items);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // The back button's title on the next screen; the title when unset.
    const std::optional<std::string>& backButtonTitle() const { return backTitle_; }
    void setBackButtonTitle(std::optional<std::string> title);
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    // A search screen that the bar shows under the title; kept for the screens that set it.
    const std::shared_ptr<ViewController>& searchController() const { return search_; }
    void setSearchController(std::shared_ptr<ViewController> controller);

    // The bar showing this item redraws when it changes.
    std::function<void()> onChange;

private:
    void changed();
    std::string title_;
    LargeTitleDisplayMode largeTitleMode_ = LargeTitleDisplayMode::Automatic;
    ItemList left_, right_;
    std::optional<std::string> backTitle_;
    bool hidesBack_ = false;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<ViewController> search_;
};

} // namespace tavlo::ui
