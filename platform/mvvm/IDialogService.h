#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/TimeSpan.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::mvvm {

// One entry of an options sheet: its text and what choosing it does (may be empty).
struct SheetOption {
    std::string Text;
    std::function<void()> Action;
};

// An ordered list of options and a separate cancel entry.
struct OptionsSheet {
    std::optional<std::string> Title;
    std::optional<std::string> Message;
    std::vector<SheetOption> Options;
    std::optional<SheetOption> Cancel;
};

// The keyboard a prompt offers. The numbers are part of the interface: callers pass them on.
enum class InputType {
    Default = 0,
    EmailAddress = 1,
    Name = 2,
    Number = 3,
    DecimalNumber = 4,
    Password = 5,
    NumericPassword = 6,
    Phone = 7,
    Url = 8,
};

struct PromptConfig {
    std::optional<std::string> Title;
    std::optional<std::string> Message;
    std::optional<std::string> OkText;
    std::optional<std::string> CancelText;
    std::optional<std::string> Placeholder;
    InputType Input = InputType::Default;
    // The text the field starts with.
    std::string Text;
};

struct PromptResult {
    bool Ok = false;
    std::string Text;
};

enum class LoadingMask { Default, None, Black, Clear, Gradient };

// The dialogs view models show. The UI toolkit provides the real one; RecordingDialogService
// answers from a script in tests. Main thread only.
class IDialogService {
public:
    virtual ~IDialogService() = default;

    // Shown without waiting.
    virtual void Alert(std::string message, std::optional<std::string> title = std::nullopt,
                       std::optional<std::string> okText = std::nullopt) = 0;
    // Completes when the alert is dismissed.
    virtual async::Task<void> AlertAsync(std::string message,
                                         std::optional<std::string> title = std::nullopt,
                                         std::optional<std::string> okText = std::nullopt,
                                         async::CancellationToken token = {}) = 0;
    // Answers true for "yes".
    virtual async::Task<bool> ConfirmAsync(std::string message,
                                           std::optional<std::string> title = std::nullopt,
                                           std::optional<std::string> okText = std::nullopt,
                                           std::optional<std::string> cancelText = std::nullopt,
                                           async::CancellationToken token = {}) = 0;
    virtual async::Task<PromptResult> PromptAsync(PromptConfig config,
                                                  async::CancellationToken token = {}) = 0;
    // Shown without waiting; choosing an option runs its action.
    virtual void ShowOptionsSheet(OptionsSheet sheet) = 0;
    virtual void ShowLoading(std::optional<std::string> title = std::nullopt,
                             LoadingMask mask = LoadingMask::Default) = 0;
    // The loading indicator with a button of `cancelText` that runs `cancel` once, for work the
    // user may stop; HideLoading takes it away. A service without such a button shows the plain
    // indicator.
    virtual void ShowCancellableLoading(std::optional<std::string> title, std::string cancelText,
                                        std::function<void()> cancel)
    {
        (void)cancelText;
        (void)cancel;
        ShowLoading(std::move(title));
    }
    virtual void HideLoading() = 0;
    // A short message that goes away by itself.
    virtual void Toast(std::string message,
                       std::optional<base::TimeSpan> duration = std::nullopt) = 0;
    // A short notice; `style` selects one of the toolkit's notice styles.
    virtual void ShowNotice(std::string message, std::optional<int> style = std::nullopt) = 0;
};

} // namespace tavlo::mvvm
