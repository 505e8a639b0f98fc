#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/ScrollView.h"
#include "ui/kit/lists/SourceItems.h"

#include <memory>

namespace tavlo::kit {

// The commands a list runs when the user starts and stops dragging it; the parameter is the
// scroll view. Shared by the table and collection sources.
struct DragCommands {
    std::shared_ptr<mvvm::ICommand> WillBeginDraggingCommand;
    std::shared_ptr<mvvm::ICommand> DidEndDraggingCommand;

    void WillBeginDragging(ui::ScrollView& scrollView) const
    {
        ExecuteIfPossible(WillBeginDraggingCommand, std::any(&scrollView));
    }
    void DidEndDragging(ui::ScrollView& scrollView) const
    {
        ExecuteIfPossible(DidEndDraggingCommand, std::any(&scrollView));
    }
};

} // namespace tavlo::kit
