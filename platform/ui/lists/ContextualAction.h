#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ui {

class View;

enum class ContextualActionStyle { Normal, Destructive };

// One button revealed by swiping a row. The handler gets a completion to call with whether
// the action ran; the row closes then.
class ContextualAction {
public:
    using CompletionHandler = std::function<void(bool performed)>;
    using Handler = std::function<void(ContextualAction&, View& sourceView, CompletionHandler)>;

    ContextualAction(ContextualActionStyle style, std::string title, Handler handler);

    ContextualActionStyle style() const { return style_; }
    const std::string& title() const { return title_; }
    std::shared_ptr<Image> image;
    std::optional<Color> backgroundColor;
    // The background the button shows: its own, else red for destructive and grey otherwise.
    Color effectiveBackgroundColor() const;
    void perform(View& sourceView, CompletionHandler completion);

private:
    ContextualActionStyle style_;
    std::string title_;
    Handler handler_;
};

// The actions of one edge of a row, the first one nearest the edge.
struct SwipeActionsConfiguration {
    std::vector<std::shared_ptr<ContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;
};

} // namespace tavlo::ui
