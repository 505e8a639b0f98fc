/*
 * Turns paging and end keys into animated vertical scrolling, and recognises the refresh keys.
 */
#include "platform/ui/lists/ListKeyboard.h"

#include <algorithm>

namespace tavlo::ui {

bool ScrollListForKey(ScrollView& list, const KeyEvent& e)
{
    const bool page = e.key == "PageDown" || e.key == "PageUp";
    const bool end = e.key == "Home" || e.key == "End";
    if (!page && !end)
        return false;
    const double minY = list.minimumContentOffset().y;
    // Keeps the upper limit from falling below the lower one, as std::clamp requires.
    const double maxY = std::max(minY, list.maximumContentOffset().y);
    double y = list.contentOffset().y;
    // Without insets, a list 600 high moves by 556; one 80 high would move by 36 and is raised to
    // 44.
    if (page) {
        // A page keeps one row's worth of the old view for orientation.
        const double step =
            std::max(44.0, list.bounds().size.height - list.adjustedContentInset().vertical() - 44);
        y += e.key == "PageDown" ? step : -step;
    } else {
        y = e.key == "Home" ? minY : maxY;
    }
    list.setContentOffset({list.contentOffset().x, std::clamp(y, minY, maxY)}, true);
    return true;
}

bool IsRefreshKey(const KeyEvent& e)
{
    return e.key == "F5" || (e.control && (e.key == "R" || e.key == "r"));
}

} // namespace tavlo::ui
