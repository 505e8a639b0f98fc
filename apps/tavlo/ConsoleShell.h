#pragma once

#include "core/models/INotificationSink.h"
#include "platform/mvvm/IDialogService.h"

namespace tavlo::shell {

// What the window will show, written to the terminal while there is no window: alerts, toasts
// and notices go to standard error, questions are answered "no" (nothing is decided for the user).
class ConsoleDialogService : public mvvm::IDialogService {
public:
    void Alert(std::string message, std::optional<std::string> title,
               std::optional<std::string> okText) override;
    async::Task<void> AlertAsync(std::string message, std::optional<std::string> title,
                                 std::optional<std::string> okText,
                                 async::CancellationToken token) override;
    async::Task<bool> ConfirmAsync(std::string message, std::optional<std::string> title,
                                   std::optional<std::string> okText,
                                   std::optional<std::string> cancelText,
                                   async::CancellationToken token) override;
    async::Task<mvvm::PromptResult> PromptAsync(mvvm::PromptConfig config,
                                                async::CancellationToken token) override;
    void ShowOptionsSheet(mvvm::OptionsSheet sheet) override;
    void ShowLoading(std::optional<std::string> title, mvvm::LoadingMask mask) override;
    void HideLoading() override;
    void Toast(std::string message, std::optional<base::TimeSpan> duration) override;
    void ShowNotice(std::string message, std::optional<int> style) override;
};

// Local notifications as lines on standard output.
class ConsoleNotificationSink : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage message,
                                async::CancellationToken token) override;
};

} // namespace tavlo::shell
