/*
 * Stands in for real dialogs: each dialog call is appended to one log, and the answering methods
 * then take the next entry from the queue scripted for their kind. Confirmations, prompts and
 * sheet choices have separate queues, so their scripts do not affect each other's order. The async
 * methods do their work at once and wrap the finished answer in a small coroutine. The loading
 * indicator is a flag plus a stored cancel action, which the show, hide and press methods keep in
 * step.
 */
#include "platform/mvvm/RecordingDialogService.h"

namespace tavlo::mvvm {

namespace {
// Absent texts are skipped rather than kept as empty slots, so positions shift: a confirmation
// with no okText and a cancelText of "No" gives {"No"}.
std::vector<std::string> Present(std::initializer_list<const std::optional<std::string>*> texts)
{
    std::vector<std::string> result;
    for (const auto* text : texts)
        if (text->has_value())
            result.push_back(**text);
    return result;
}

async::Task<void> Done()
{
    co_return;
}
async::Task<bool> AnswerBool(bool answer)
{
    co_return answer;
}
async::Task<PromptResult> AnswerPrompt(PromptResult answer)
{
    co_return answer;
}
} // namespace

std::vector<RecordingDialogService::Call> RecordingDialogService::CallsOf(Kind kind) const
{
    std::vector<Call> result;
    for (const auto& call : calls_)
        if (call.CallKind == kind)
            result.push_back(call);
    return result;
}

void RecordingDialogService::Alert(std::string message, std::optional<std::string> title,
                                   std::optional<std::string> okText)
{
    calls_.push_back(
        Call{Kind::Alert, std::move(message), std::move(title), Present({&okText}), {}});
}

async::Task<void> RecordingDialogService::AlertAsync(std::string message,
                                                     std::optional<std::string> title,
                                                     std::optional<std::string> okText,
                                                     async::CancellationToken token)
{
    // This method is not a coroutine, so a cancelled token throws straight at the caller and not
    // from the awaited task. Coming before the push, the check also leaves a cancelled call
    // unrecorded.
    async::ThrowIfCancellationRequested(token);
    calls_.push_back(
        Call{Kind::AlertAsync, std::move(message), std::move(title), Present({&okText}), {}});
    return Done();
}

async::Task<bool> RecordingDialogService::ConfirmAsync(std::string message,
                                                       std::optional<std::string> title,
                                                       std::optional<std::string> okText,
                                                       std::optional<std::string> cancelText,
                                                       async::CancellationToken token)
{
    // Checked before the queue is touched, so a cancelled confirmation leaves its scripted answer
    // for the next one.
    async::ThrowIfCancellationRequested(token);
    calls_.push_back(Call{
        Kind::Confirm, std::move(message), std::move(title), Present({&okText, &cancelText}), {}});
    bool answer = false;
    if (!confirms_.empty()) {
        answer = confirms_.front();
        confirms_.pop_front();
    }
    return AnswerBool(answer);
}

async::Task<PromptResult> RecordingDialogService::PromptAsync(PromptConfig config,
                                                              async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The config is copied, not moved, because the same call also reads its message, title and
    // placeholder.
    calls_.push_back(Call{Kind::Prompt, config.Message.value_or(std::string()), config.Title,
                          Present({&config.Placeholder}), config});
    PromptResult answer;
    if (!prompts_.empty()) {
        answer = prompts_.front();
        prompts_.pop_front();
    }
    return AnswerPrompt(std::move(answer));
}

void RecordingDialogService::ShowOptionsSheet(OptionsSheet sheet)
{
    Call call{Kind::OptionsSheet, sheet.Message.value_or(std::string()), sheet.Title, {}, {}};
    for (const auto& option : sheet.Options)
        call.Texts.push_back(option.Text);
    if (sheet.Cancel)
        call.Texts.push_back(sheet.Cancel->Text);
    // Recorded before the script is consulted, so the sheet appears in the log even when the
    // choice below matches nothing and throws.
    calls_.push_back(std::move(call));
    if (choices_.empty())
        return;
    // The choice is taken off the queue before the action runs. With "More" and "Delete" scripted,
    // an action of "More" that opens a second sheet gets "Delete" there.
    const auto choice = std::move(choices_.front());
    choices_.pop_front();
    const SheetOption* chosen = nullptr;
    for (const auto& option : sheet.Options)
        if (option.Text == choice) {
            chosen = &option;
            break;
        }
    // The cancel entry is tried last, so an ordinary option with the same text wins, as does the
    // first of several equal options.
    if (chosen == nullptr && sheet.Cancel && sheet.Cancel->Text == choice)
        chosen = &*sheet.Cancel;
    // A scripted text that the sheet does not offer throws, so a mistyped choice is not mistaken
    // for a sheet left unanswered.
    if (chosen == nullptr)
        throw std::logic_error("the scripted choice '" + choice +
                               "' is not an option of the sheet");
    if (chosen->Action)
        chosen->Action();
}

void RecordingDialogService::ShowLoading(std::optional<std::string> title, LoadingMask)
{
    // Drops the action of an earlier cancellable indicator; otherwise PressLoadingCancel would
    // still run it on this one, which has no button.
    loadingCancel_ = nullptr;
    calls_.push_back(Call{Kind::ShowLoading, {}, std::move(title), {}, {}});
    loadingShown_ = true;
}

void RecordingDialogService::ShowCancellableLoading(std::optional<std::string> title,
                                                    std::string cancelText,
                                                    std::function<void()> cancel)
{
    calls_.push_back(Call{Kind::ShowLoading, {}, std::move(title), {std::move(cancelText)}, {}});
    loadingShown_ = true;
    loadingCancel_ = std::move(cancel);
}

bool RecordingDialogService::PressLoadingCancel()
{
    if (!loadingShown_ || !loadingCancel_)
        return false;
    // The action is moved to a local and the member cleared before the call, so the action may
    // itself call HideLoading or show a new indicator without destroying the function being run. A
    // second press returns false, while the indicator counts as shown until HideLoading.
    auto cancel = std::move(loadingCancel_);
    loadingCancel_ = nullptr;
    cancel();
    return true;
}

void RecordingDialogService::HideLoading()
{
    calls_.push_back(Call{Kind::HideLoading, {}, {}, {}, {}});
    loadingShown_ = false;
    loadingCancel_ = nullptr;
}

void RecordingDialogService::Toast(std::string message, std::optional<base::TimeSpan>)
{
    calls_.push_back(Call{Kind::Toast, std::move(message), {}, {}, {}});
}

void RecordingDialogService::ShowNotice(std::string message, std::optional<int> style)
{
    // The style is logged as decimal text, so 2 gives {"2"} and no style gives an empty list.
    calls_.push_back(
        Call{Kind::Notice,
             std::move(message),
             {},
             style ? std::vector<std::string>{std::to_string(*style)} : std::vector<std::string>{},
             {}});
}

} // namespace tavlo::mvvm
