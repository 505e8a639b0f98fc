#pragma once

#include "platform/mvvm/IDialogService.h"

#include <deque>
#include <string>
#include <vector>

namespace tavlo::mvvm {

// A dialog service for tests: records every call and answers from a script. Unscripted
// confirmations answer no, prompts answer "cancelled", and options sheets choose nothing.
// Main thread only.
class RecordingDialogService : public IDialogService {
public:
    enum class Kind {
        Alert,
        AlertAsync,
        Confirm,
        Prompt,
        OptionsSheet,
        ShowLoading,
        HideLoading,
        Toast,
        Notice
    };

    struct Call {
        Kind CallKind;
        std::string Message;
        std::optional<std::string> Title;
        // Button texts, the prompt's placeholder, or the sheet's option texts (cancel last).
        std::vector<std::string> Texts;
        std::optional<PromptConfig> Prompt;
    };

    // Each scripted answer is used once, in order.
    void ScriptConfirm(bool answer) { confirms_.push_back(answer); }
    void ScriptPrompt(PromptResult answer) { prompts_.push_back(std::move(answer)); }
    // Chooses the option with this text (the cancel entry's text chooses cancel).
    void ScriptSheetChoice(std::string optionText) { choices_.push_back(std::move(optionText)); }

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(Kind kind) const;
    bool IsLoadingShown() const { return loadingShown_; }
    void Clear() { calls_.clear(); }

    void Alert(std::string message, std::optional<std::string> title,
               std::optional<std::string> okText) override;
    async::Task<void> AlertAsync(std::string message, std::optional<std::string> title,
                                 std::optional<std::string> okText,
                                 async::CancellationToken token) override;
    async::Task<bool> ConfirmAsync(std::string message, std::optional<std::string> title,
                                   std::optional<std::string> okText,
                                   std::optional<std::string> cancelText,
                                   async::CancellationToken token) override;
    async::Task<PromptResult> PromptAsync(PromptConfig config,
                                          async::CancellationToken token) override;
    void ShowOptionsSheet(OptionsSheet sheet) override;
    void ShowLoading(std::optional<std::string> title, LoadingMask mask) override;
    // Recorded as ShowLoading with the button's text; PressLoadingCancel presses the button.
    void ShowCancellableLoading(std::optional<std::string> title, std::string cancelText,
                                std::function<void()> cancel) override;
    // Runs the cancel action of the loading indicator shown now; false when none is shown.
    bool PressLoadingCancel();
    void HideLoading() override;
    void Toast(std::string message, std::optional<base::TimeSpan> duration) override;
    void ShowNotice(std::string message, std::optional<int> style) override;

private:
    std::vector<Call> calls_;
    std::deque<bool> confirms_;
    std::deque<PromptResult> prompts_;
    std::deque<std::string> choices_;
    bool loadingShown_ = false;
    std::function<void()> loadingCancel_;
};

} // namespace tavlo::mvvm
