#pragma once

#include "platform/mvvm/IDialogService.h"

#include <memory>

namespace tavlo::ui {

class LoadingOverlay;
class NoticeView;
class ViewController;
class Window;
class WindowRootHost;

// The dialogs view models ask for, shown with the toolkit's own views: alerts, confirmations,
// prompts and option sheets as AlertControllers presented from the screen on top; the loading
// indicator and notices as overlays of the window. Main thread only.
class DialogService : public mvvm::IDialogService {
public:
    static constexpr double kDefaultNoticeSeconds = 3;
    DialogService(WindowRootHost& host, Window& window);
    ~DialogService() override;

    void Alert(std::string message, std::optional<std::string> title = std::nullopt,
               std::optional<std::string> okText = std::nullopt) override;
    async::Task<void> AlertAsync(std::string message,
                                 std::optional<std::string> title = std::nullopt,
                                 std::optional<std::string> okText = std::nullopt,
                                 async::CancellationToken token = {}) override;
    async::Task<bool> ConfirmAsync(std::string message,
                                   std::optional<std::string> title = std::nullopt,
                                   std::optional<std::string> okText = std::nullopt,
                                   std::optional<std::string> cancelText = std::nullopt,
                                   async::CancellationToken token = {}) override;
    async::Task<mvvm::PromptResult> PromptAsync(mvvm::PromptConfig config,
                                                async::CancellationToken token = {}) override;
    void ShowOptionsSheet(mvvm::OptionsSheet sheet) override;
    void ShowLoading(std::optional<std::string> title = std::nullopt,
                     mvvm::LoadingMask mask = mvvm::LoadingMask::Default) override;
    void ShowCancellableLoading(std::optional<std::string> title, std::string cancelText,
                                std::function<void()> cancel) override;
    void HideLoading() override;
    void Toast(std::string message, std::optional<base::TimeSpan> duration = std::nullopt) override;
    void ShowNotice(std::string message, std::optional<int> style = std::nullopt) override;

    // What shows now, for screens and tests.
    LoadingOverlay* loadingOverlay() const { return loading_.get(); }
    NoticeView* notice() const;

private:
    // Presents from the top screen; answers false when there is no screen.
    bool present(const std::shared_ptr<ViewController>& controller);
    void showNotice(std::string message, int style, double seconds);
    WindowRootHost& host_;
    Window& window_;
    std::shared_ptr<LoadingOverlay> loading_;
    std::weak_ptr<NoticeView> notice_;
};

} // namespace tavlo::ui
