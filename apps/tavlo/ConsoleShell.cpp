/*
 * Stands in for dialogs and notifications with lines of text, so code that expects a user
 * interface runs on without one. Alerts, questions, toasts and notices go through PrintLine, which
 * redacts title and text before they reach standard error. Prompts, option sheets and loading
 * indicators print nothing. Notifications go to standard output and do their own redaction. The
 * asynchronous methods await nothing, so their callers are not held up by a user's answer.
 */
#include "ConsoleShell.h"

#include "platform/base/Redaction.h"

#include <cstdio>

namespace tavlo::shell {

namespace {

// Texts shown here may quote addresses; credentials never reach the terminal.
void PrintLine(const char* label, const std::optional<std::string>& title, const std::string& text)
{
    const std::string safe = base::RedactText(text);
    // An empty title counts as none, giving "[alert] text" instead of "[alert] : text".
    if (title && !title->empty())
        std::fprintf(stderr, "[%s] %s: %s\n", label, base::RedactText(*title).c_str(),
                     safe.c_str());
    else
        std::fprintf(stderr, "[%s] %s\n", label, safe.c_str());
}

} // namespace

void ConsoleDialogService::Alert(std::string message, std::optional<std::string> title,
                                 std::optional<std::string>)
{
    PrintLine("alert", title, message);
}

async::Task<void> ConsoleDialogService::AlertAsync(std::string message,
                                                   std::optional<std::string> title,
                                                   std::optional<std::string>,
                                                   async::CancellationToken)
{
    PrintLine("alert", title, message);
    co_return;
}

async::Task<bool> ConsoleDialogService::ConfirmAsync(std::string message,
                                                     std::optional<std::string> title,
                                                     std::optional<std::string>,
                                                     std::optional<std::string>,
                                                     async::CancellationToken)
{
    // The label states the answer, so the terminal shows that the question was declined without
    // anyone being asked.
    PrintLine("question, answered no", title, message);
    co_return false;
}

async::Task<mvvm::PromptResult> ConsoleDialogService::PromptAsync(mvvm::PromptConfig,
                                                                  async::CancellationToken)
{
    // A default result is returned without a line on the terminal, so a caller has to cope with a
    // prompt nobody filled in.
    co_return mvvm::PromptResult{};
}

void ConsoleDialogService::ShowOptionsSheet(mvvm::OptionsSheet)
{}

void ConsoleDialogService::ShowLoading(std::optional<std::string>, mvvm::LoadingMask)
{}

void ConsoleDialogService::HideLoading()
{}

void ConsoleDialogService::Toast(std::string message, std::optional<base::TimeSpan>)
{
    PrintLine("toast", std::nullopt, message);
}

void ConsoleDialogService::ShowNotice(std::string message, std::optional<int>)
{
    PrintLine("notice", std::nullopt, message);
}

async::Task<void> ConsoleNotificationSink::ShowAsync(models::NotificationMessage message,
                                                     async::CancellationToken)
{
    // The dash is printed only with a body: subtitle "A" and body "B" give "Notification: A - B",
    // an empty body gives "Notification: A".
    std::printf("Notification: %s%s%s\n", base::RedactText(message.Subtitle).c_str(),
                message.Body.empty() ? "" : " - ", base::RedactText(message.Body).c_str());
    co_return;
}

} // namespace tavlo::shell
