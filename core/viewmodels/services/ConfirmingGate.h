#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>

namespace tavlo::viewmodels {

// The gate of the guarded list actions: each check asks the user to confirm (locking an item,
// then showing or unlocking a locked one). It keeps no secret: it stops accidents, not a person
// who means to get through; a lock code is a later decision (docs/DECISIONS.md). Main thread.
class ConfirmingGate : public IGateService {
public:
    ConfirmingGate(std::shared_ptr<mvvm::IDialogService> dialogs,
                   std::shared_ptr<app::TextService> texts);

    async::Task<bool> FirstCheckAsync() override;
    async::Task<bool> SecondCheckAsync() override;

private:
    async::Task<bool> AskAsync(const char* messageKey);

    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<app::TextService> texts_;
};

} // namespace tavlo::viewmodels
