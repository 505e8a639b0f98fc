#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The steps the list screens share around an item: the removal question and the two guarded
// actions. Main thread only.
class ListActions {
public:
    // Asks whether to remove an item ("RemoveConfirmationMessage", titled
    // "RemoveConfirmationTitle"); answers true for yes.
    static async::Task<bool> ConfirmRemovalAsync(std::shared_ptr<mvvm::IDialogService> dialogs,
                                                 std::shared_ptr<app::TextService> texts,
                                                 async::CancellationToken token);

    // Runs the first action on `key` when the gate's first check allows it; a refusal is told in
    // an alert.
    static async::Task<void> RunFirstActionAsync(std::shared_ptr<IGateService> gate,
                                                 std::shared_ptr<IActionService> actions,
                                                 std::shared_ptr<mvvm::IDialogService> dialogs,
                                                 std::shared_ptr<app::TextService> texts,
                                                 std::string key);

    // Runs the second action on `key` when the gate's second check allows it; a refusal is
    // silent.
    static async::Task<void> RunSecondActionAsync(std::shared_ptr<IGateService> gate,
                                                  std::shared_ptr<IActionService> actions,
                                                  std::string key);
};

} // namespace tavlo::viewmodels
