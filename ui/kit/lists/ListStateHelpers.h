#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/lists/ListScrollView.h"

#include <memory>
#include <string>

namespace tavlo::mvvm {
class TextProvider;
}
namespace tavlo::ui {
class View;
class ViewController;
} // namespace tavlo::ui

namespace tavlo::kit {

class LoadingView;

// The empty-list message of tables and collections, and the loading panel of screens.
class ListStateHelpers {
public:
    // The key of the empty-list text, without namespace or type key.
    static constexpr const char* kEmptyListTextKey = "EmptyList";
    static constexpr const char* kEmptyListFallbackText = "Nothing to show yet";
    static constexpr double kLoadingPanelSide = 150;

    // The empty state lives in the list's background view, so it needs no bookkeeping.
    static void ShowEmptyState(ui::ListScrollView& list, const mvvm::TextProvider* texts);
    static void HideEmptyState(ui::ListScrollView& list);
    static bool IsShowingEmptyState(const ui::ListScrollView& list);
    static std::string EmptyListText(const mvvm::TextProvider* texts);

    // Shows the loading panel centred on the controller's view, or returns the one already
    // there. Returns null when the controller is missing.
    static std::shared_ptr<LoadingView> ShowLoading(ui::ViewController* controller,
                                                    bool blockInteraction);
    // Removes whatever view carries the loading panel's tag.
    static void HideLoading(ui::ViewController* controller, bool unblockInteraction);
    static void BlockInteraction(ui::ViewController& controller);
    static void UnblockInteraction(ui::ViewController& controller);

    // A plain view of `color` behind the view's other subviews, pinned to its edges.
    static std::shared_ptr<ui::View> AddFillOverlay(ui::View& view, ui::Color color);
};

} // namespace tavlo::kit
