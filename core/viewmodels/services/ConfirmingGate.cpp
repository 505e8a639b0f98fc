/*
 * Turns both gate checks into a confirmation dialog: each passes its own message key to AskAsync,
 * which adds the shared title and returns the user's answer.
 */
#include "core/viewmodels/services/ConfirmingGate.h"

namespace tavlo::viewmodels {

ConfirmingGate::ConfirmingGate(std::shared_ptr<mvvm::IDialogService> dialogs,
                               std::shared_ptr<app::TextService> texts)
    : dialogs_(std::move(dialogs)), texts_(std::move(texts))
{}

async::Task<bool> ConfirmingGate::FirstCheckAsync()
{
    co_return co_await AskAsync("LockConfirmationMessage");
}

async::Task<bool> ConfirmingGate::SecondCheckAsync()
{
    co_return co_await AskAsync("UnlockConfirmationMessage");
}

async::Task<bool> ConfirmingGate::AskAsync(const char* messageKey)
{
    // The local copy keeps the dialog service alive while the question is open, even if the gate
    // is released meanwhile.
    auto dialogs = dialogs_;
    auto message = texts_->GetText(std::nullopt, std::nullopt, messageKey);
    auto title = texts_->GetText(std::nullopt, std::nullopt, "LockConfirmationTitle");
    co_return co_await dialogs->ConfirmAsync(std::move(message), std::move(title));
}

} // namespace tavlo::viewmodels
