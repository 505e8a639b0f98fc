/*
 * Carries out dialog requests in two ways. Alerts, confirmations, prompts and option sheets are
 * built as AlertControllers and presented from the topmost screen; where an answer is awaited, the
 * action handlers and the waiting coroutine share a completion source, and cancellation closes the
 * dialog and rethrows. Loading and notices are views placed straight into the window: one loading
 * overlay held until hidden or replaced, and a notice held only weakly because the window's view
 * tree keeps it alive. A new one of either kind first puts away the old.
 */
#include "platform/ui/dialogs/DialogService.h"

#include "platform/mvvm/ResultCompletionSource.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/LoadingOverlay.h"
#include "platform/ui/dialogs/NoticeView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableViewCell.h"

#include <algorithm>

namespace tavlo::ui {

namespace {

constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";

// Chooses the keyboard only; hiding the typed text is decided in PromptAsync, so NumericPassword
// gets the number pad here and secure entry there. Password has no case of its own and falls to
// the default keyboard.
KeyboardType KeyboardFor(mvvm::InputType input)
{
    switch (input) {
    case mvvm::InputType::EmailAddress:
        return KeyboardType::EmailAddress;
    case mvvm::InputType::Number:
    case mvvm::InputType::NumericPassword:
        return KeyboardType::NumberPad;
    case mvvm::InputType::DecimalNumber:
        return KeyboardType::DecimalPad;
    case mvvm::InputType::Phone:
        return KeyboardType::PhonePad;
    case mvvm::InputType::Url:
        return KeyboardType::Url;
    default:
        return KeyboardType::Default;
    }
}

// Where a sheet of options points: the cell, tile or button the user's latest click landed in,
// in window points; the middle of the window when there is none.
Rect OptionsAnchor(const Window& window)
{
    const Rect whole = window.bounds();
    View* touched = window.lastTouchedView();
    // Climbs from the touched view to the nearest control or cell, so a click on a label inside a
    // button points at the whole button. If the window is reached first, the touched view itself
    // is used.
    for (View* view = touched; view && view != &window; view = view->superview())
        if (dynamic_cast<Control*>(view) || dynamic_cast<TableViewCell*>(view) ||
            dynamic_cast<CollectionViewCell*>(view)) {
            touched = view;
            break;
        }
    if (touched) {
        // Only the part of it on screen.
        const Rect shown = touched->convertRectTo(touched->bounds(), &window).intersection(whole);
        // The view must be less than half the window in at least one direction. In a 1000 by 800
        // window a 1000 by 44 row passes because 44 < 400, while a 600 by 500 panel fails and
        // gives the 2 by 2 rect at (499, 399).
        if (!shown.isEmpty() &&
            (shown.width() < whole.width() / 2 || shown.height() < whole.height() / 2))
            return shown;
    }
    return {whole.midX() - 1, whole.midY() - 1, 2, 2};
}

// Dismisses `alert` if the caller gave up waiting while it still shows.
void DismissIfShown(const std::shared_ptr<AlertController>& alert)
{
    if (alert->presentingViewController())
        alert->dismissViewController(false);
}

} // namespace

DialogService::DialogService(WindowRootHost& host, Window& window) : host_(host), window_(window)
{}

DialogService::~DialogService()
{
    // The window holds the overlay too, so without this it would stay on screen after the service
    // is gone. A notice needs no such step: its own timer removes it.
    HideLoading();
}

bool DialogService::present(const std::shared_ptr<ViewController>& controller)
{
    ViewController* top = host_.topViewController();
    // Callers that await an answer must check for this: with no screen nothing is shown, so no
    // button could ever complete their wait.
    if (!top)
        return false;
    top->presentViewController(controller, true);
    return true;
}

void DialogService::Alert(std::string message, std::optional<std::string> title,
                          std::optional<std::string> okText)
{
    auto alert =
        AlertController::create(std::move(title), std::move(message), AlertControllerStyle::Alert);
    alert->addAction(AlertAction::create(okText.value_or(kOk), AlertActionStyle::Cancel));
    present(alert);
}

async::Task<void> DialogService::AlertAsync(std::string message, std::optional<std::string> title,
                                            std::optional<std::string> okText,
                                            async::CancellationToken token)
{
    // Shared because the button's handler may outlive this coroutine, for instance when a
    // cancelled wait ends first; the handler then still has a valid source to complete.
    auto done = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    auto alert =
        AlertController::create(std::move(title), std::move(message), AlertControllerStyle::Alert);
    alert->addAction(AlertAction::create(okText.value_or(kOk), AlertActionStyle::Cancel,
                                         [done](AlertAction&) { done->TrySetResult(true); }));
    if (!present(alert))
        co_return;
    try {
        co_await done->WaitAsync(token);
    } catch (const async::OperationCanceledError&) {
        DismissIfShown(alert);
        throw;
    }
}

async::Task<bool> DialogService::ConfirmAsync(std::string message, std::optional<std::string> title,
                                              std::optional<std::string> okText,
                                              std::optional<std::string> cancelText,
                                              async::CancellationToken token)
{
    auto answer = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    auto alert =
        AlertController::create(std::move(title), std::move(message), AlertControllerStyle::Alert);
    // Cancel answers false and is what Escape chooses; OK is the first default-style action, so
    // Return chooses it unless the highlight has moved.
    alert->addAction(AlertAction::create(cancelText.value_or(kCancel), AlertActionStyle::Cancel,
                                         [answer](AlertAction&) { answer->TrySetResult(false); }));
    alert->addAction(AlertAction::create(okText.value_or(kOk), AlertActionStyle::Default,
                                         [answer](AlertAction&) { answer->TrySetResult(true); }));
    if (!present(alert))
        co_return false;
    std::optional<bool> result;
    try {
        result = co_await answer->WaitAsync(token);
    } catch (const async::OperationCanceledError&) {
        DismissIfShown(alert);
        throw;
    }
    // A wait that ends without a value counts as a refusal, like having no screen to ask on.
    co_return result.value_or(false);
}

async::Task<mvvm::PromptResult> DialogService::PromptAsync(mvvm::PromptConfig config,
                                                           async::CancellationToken token)
{
    auto answer = std::make_shared<mvvm::ResultCompletionSource<mvvm::PromptResult>>();
    auto alert = AlertController::create(config.Title, config.Message, AlertControllerStyle::Alert);
    // config is captured by reference, which holds because it is a by-value parameter living in
    // the coroutine's frame; the callback must not run after the coroutine ends.
    alert->addTextField([&config](TextField& field) {
        field.setText(config.Text);
        field.setPlaceholder(config.Placeholder.value_or(""));
        field.setKeyboardType(KeyboardFor(config.Input));
        if (config.Input == mvvm::InputType::Password ||
            config.Input == mvvm::InputType::NumericPassword)
            field.setSecureTextEntry(SecureEntry::On);
    });
    // The alert owns its actions and they own their handlers, so a strong pointer here would form
    // a cycle and the alert would never be freed. If the alert is already gone, the text reads as
    // empty.
    std::weak_ptr<AlertController> weak = alert;
    auto fieldText = [weak] {
        auto a = weak.lock();
        return a && !a->textFields().empty() ? a->textFields().front()->text() : std::string();
    };
    alert->addAction(
        AlertAction::create(config.CancelText.value_or(kCancel), AlertActionStyle::Cancel,
                            [answer, fieldText](AlertAction&) {
                                // Cancel also returns the typed text, so callers must look at the
                                // flag and not at whether the text is empty.
                                answer->TrySetResult(mvvm::PromptResult{false, fieldText()});
                            }));
    alert->addAction(AlertAction::create(
        config.OkText.value_or(kOk), AlertActionStyle::Default, [answer, fieldText](AlertAction&) {
            answer->TrySetResult(mvvm::PromptResult{true, fieldText()});
        }));
    if (!present(alert))
        co_return mvvm::PromptResult{};
    std::optional<mvvm::PromptResult> result;
    try {
        result = co_await answer->WaitAsync(token);
    } catch (const async::OperationCanceledError&) {
        DismissIfShown(alert);
        throw;
    }
    co_return result.value_or(mvvm::PromptResult{});
}

void DialogService::ShowOptionsSheet(mvvm::OptionsSheet sheet)
{
    auto controller = AlertController::create(std::move(sheet.Title), std::move(sheet.Message),
                                              AlertControllerStyle::ActionSheet);
    // The sheet was passed by value, so its actions can be moved into the handlers. An option
    // without an action still gets a button, which then just closes the sheet.
    for (auto& option : sheet.Options)
        controller->addAction(
            AlertAction::create(option.Text, AlertActionStyle::Default,
                                [action = std::move(option.Action)](AlertAction&) {
                                    if (action)
                                        action();
                                }));
    if (sheet.Cancel)
        controller->addAction(
            AlertAction::create(sheet.Cancel->Text, AlertActionStyle::Cancel,
                                [action = std::move(sheet.Cancel->Action)](AlertAction&) {
                                    if (action)
                                        action();
                                }));
    // The view models name no anchor: the popover points at what the user clicked to open it.
    if (auto* popover = controller->popoverPresentationController()) {
        // OptionsAnchor answers in window points, so the source view has to be the window and not
        // the clicked view.
        popover->sourceView = &window_;
        popover->sourceRect = OptionsAnchor(window_);
    }
    present(controller);
}

void DialogService::ShowLoading(std::optional<std::string> title, mvvm::LoadingMask mask)
{
    // Calls don't nest: a second ShowLoading replaces the first, and a single HideLoading ends
    // both.
    HideLoading();
    loading_ = std::make_shared<LoadingOverlay>(std::move(title), mask);
    loading_->setFrame(window_.bounds());
    // Typing must not reach the screen below either.
    if (mask != mvvm::LoadingMask::None)
        window_.makeFirstResponder(nullptr);
    window_.addSubview(loading_);
}

void DialogService::ShowCancellableLoading(std::optional<std::string> title, std::string cancelText,
                                           std::function<void()> cancel)
{
    HideLoading();
    loading_ = std::make_shared<LoadingOverlay>(std::move(title), mvvm::LoadingMask::Default,
                                                std::move(cancelText), std::move(cancel));
    loading_->setFrame(window_.bounds());
    window_.makeFirstResponder(nullptr);
    window_.addSubview(loading_);
}

void DialogService::HideLoading()
{
    if (!loading_)
        return;
    // The window's view tree and loading_ both own the overlay, so both have to let go of it.
    loading_->removeFromSuperview();
    loading_.reset();
}

NoticeView* DialogService::notice() const
{
    return notice_.lock().get();
}

void DialogService::showNotice(std::string message, int style, double seconds)
{
    if (auto old = notice_.lock())
        old->dismiss();
    // Clamping keeps the cast within NoticeStyle: -1 becomes 0 (Info) and 7 becomes 3 (Error).
    auto view =
        std::make_shared<NoticeView>(std::move(message), NoticeStyle(std::clamp(style, 0, 3)));
    view->show(window_, seconds);
    notice_ = view;
}

void DialogService::Toast(std::string message, std::optional<base::TimeSpan> duration)
{
    // A zero or negative duration counts as none given and gets 3 seconds.
    const double seconds =
        duration && duration->Ticks() > 0 ? duration->TotalSeconds() : kDefaultNoticeSeconds;
    showNotice(std::move(message), int(NoticeStyle::Info), seconds);
}

void DialogService::ShowNotice(std::string message, std::optional<int> style)
{
    showNotice(std::move(message), style.value_or(0), kDefaultNoticeSeconds);
}

} // namespace tavlo::ui
