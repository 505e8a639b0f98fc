#pragma once

#include "core/viewmodels/items/ProgrammeItemViewModel.h"
#include "platform/async/Task.h"
#include "platform/mvvm/AsyncCommand.h"

#include <memory>

namespace tavlo::viewmodels {

// What the guide offers for one programme: record it, cancel its recording, remind of it.
// Each command takes the programme item.
struct ProgrammeActions {
    using ItemCommand = mvvm::AsyncCommand<std::shared_ptr<ProgrammeItemViewModel>>;

    std::shared_ptr<ProgrammeItemViewModel> Item;
    std::shared_ptr<ItemCommand> RecordCommand;
    std::shared_ptr<ItemCommand> CancelRecordingCommand;
    std::shared_ptr<ItemCommand> ReminderCommand;
};

// Shows a programme's actions to the user (the guide screen's action sheet).
class IProgrammeActionPresenter {
public:
    virtual ~IProgrammeActionPresenter() = default;
    virtual async::Task<void> ShowProgrammeActions(ProgrammeActions actions) = 0;
};

} // namespace tavlo::viewmodels
