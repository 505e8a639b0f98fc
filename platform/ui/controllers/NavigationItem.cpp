/*
 * Holds what a navigation bar shows for one screen and reports changes through a single callback.
 * Each setter stores its value first and then calls changed(), so a listener that reads the item
 * back sees the new state. Old and new are not compared: setting an equal value notifies again.
 */
#include "platform/ui/controllers/NavigationItem.h"

namespace tavlo::ui {

void NavigationItem::changed()
{
    // With no listener set, calling the empty std::function would throw.
    if (onChange)
        onChange();
}

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void NavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode)
{
    largeTitleMode_ = mode;
    changed();
}

void NavigationItem::setLeftBarButtonItems(ItemList items)
{
    left_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    // Null clears the side: it becomes an empty list, not a list holding a null entry.
    setLeftBarButtonItems(item ? ItemList{std::move(item)} : ItemList{});
}

void NavigationItem::setRightBarButtonItems(ItemList items)
{
    right_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    setRightBarButtonItems(item ? ItemList{std::move(item)} : ItemList{});
}

void NavigationItem::setBackButtonTitle(std::optional<std::string> title)
{
    backTitle_ = std::move(title);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    hidesBack_ = hides;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setSearchController(std::shared_ptr<ViewController> controller)
{
    search_ = std::move(controller);
    changed();
}

} // namespace tavlo::ui
