/*
 * Runs the steps around an item action: ask the user or the gate first, then act only on a yes.
 * The methods are static and take their services as shared pointers by value, so each coroutine
 * keeps them alive across its waits without any view model.
 */
#include "core/viewmodels/lists/ListActions.h"

#include <optional>
#include <utility>

namespace tavlo::viewmodels {
namespace {

std::string Text(const app::TextService& texts, const char* key)
{
    return texts.GetText(std::nullopt, std::nullopt, key);
}

} // namespace

async::Task<bool> ListActions::ConfirmRemovalAsync(std::shared_ptr<mvvm::IDialogService> dialogs,
                                                   std::shared_ptr<app::TextService> texts,
                                                   async::CancellationToken token)
{
    auto message = Text(*texts, "RemoveConfirmationMessage");
    std::optional<std::string> title = Text(*texts, "RemoveConfirmationTitle");
    // Both button texts stay absent, so this code sets only the message and the title.
    std::optional<std::string> okText;
    std::optional<std::string> cancelText;
    const bool confirmed = co_await dialogs->ConfirmAsync(
        std::move(message), std::move(title), std::move(okText), std::move(cancelText), token);
    co_return confirmed;
}

async::Task<void> ListActions::RunFirstActionAsync(std::shared_ptr<IGateService> gate,
                                                   std::shared_ptr<IActionService> actions,
                                                   std::shared_ptr<mvvm::IDialogService> dialogs,
                                                   std::shared_ptr<app::TextService> texts,
                                                   std::string key)
{
    // The gate is asked anew on every run, and nothing is shown or started before it answers.
    const bool allowed = co_await gate->FirstCheckAsync();
    if (!allowed) {
        // The alert is not awaited, so the coroutine ends without waiting for the user to close
        // it.
        dialogs->Alert(Text(*texts, "FirstActionUnavailableMessage"),
                       Text(*texts, "FirstActionUnavailableTitle"), Text(*texts, "AlertButton"));
        co_return;
    }
    ActionRequest request{std::move(key)};
    std::optional<std::string> option;
    // The action's bool answer is dropped: the caller learns that the run ended, or gets the
    // exception, but not the result.
    co_await actions->FirstActionAsync(std::move(request), std::move(option), true);
}

async::Task<void> ListActions::RunSecondActionAsync(std::shared_ptr<IGateService> gate,
                                                    std::shared_ptr<IActionService> actions,
                                                    std::string key)
{
    const bool allowed = co_await gate->SecondCheckAsync();
    if (!allowed)
        co_return;
    // This method takes no token from its caller, so a default one fills the parameter.
    async::CancellationToken none;
    co_await actions->SecondActionAsync(std::move(key), std::move(none));
}

} // namespace tavlo::viewmodels
