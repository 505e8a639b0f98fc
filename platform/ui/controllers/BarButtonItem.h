#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::ui {

class View;

// The system's stock bar buttons, drawn as their usual word or glyph.
enum class BarButtonSystemItem {
    Done,
    Cancel,
    Edit,
    Save,
    Add,
    FlexibleSpace,
    FixedSpace,
    Compose,
    Reply,
    Action,
    Organize,
    Bookmarks,
    Search,
    Refresh,
    Stop,
    Camera,
    Trash,
    Play,
    Pause,
    Rewind,
    FastForward,
    Close
};
enum class BarButtonItemStyle { Plain, Done };

// A button on a navigation bar or toolbar: a title, an image or a system kind, and an action.
// The bar makes the view that shows it; `customView` replaces that view.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
    BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action);
    BarButtonItem(BarButtonSystemItem systemItem, Action action);
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<Image>& image() const { return image_; }
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    BarButtonItemStyle style() const { return style_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The fixed width of a FixedSpace item; zero lets a button size itself.
    double width = 0;
    int tag = 0;
    std::optional<std::string> accessibilityLabel;

    bool isSpace() const;
    // The text the bar shows: the title, or the system item's word ("Done", "Cancel"), or a
    // glyph for the system items that are icons.
    std::string displayText() const;
    // The view currently showing this item on a bar, if any; popovers anchor to it.
    View* view() const { return view_; }
    void setView(View* view) { view_ = view; }
    // Runs the action, as a click on the bar does.
    void trigger();
    // Makes the view a bar shows for this item (the custom view when there is one) and
    // remembers it as view().
    std::shared_ptr<View> makeView(Color tint);

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::optional<BarButtonSystemItem> systemItem_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView_;
    Action action_;
    bool enabled_ = true;
    View* view_ = nullptr;
};

} // namespace tavlo::ui
