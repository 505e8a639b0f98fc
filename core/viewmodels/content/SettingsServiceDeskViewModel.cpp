/*
 * Holds the texts of a support request, checks them and sends them as one ticket. The message is
 * limited when it is set, while blank fields are looked for only when sending starts, so SendAsync
 * calls Validate before it shows the loading indicator. Refusals by the desk and exceptions during
 * the request then meet in one failure path that leaves the fields untouched, and only an accepted
 * ticket goes on to close the form.
 */
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"

#include "platform/mvvm/NavigationService.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace tavlo::viewmodels {

namespace {

bool IsBlank(const std::string& text)
{
    // True for an empty text as well as for one made only of spaces, tabs and line ends, since
    // neither holds another character.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Characters as the user counts them: UTF-8 code points.
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // In UTF-8 each byte of the form 10xxxxxx continues a character, so only the other bytes are
    // counted. For "é", stored as C3 A9, the first byte gives C0 under the mask and counts, the
    // second gives 80 and does not, so the result is 1 although size() is 2.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

SettingsServiceDeskViewModel::SettingsServiceDeskViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<ISupportTicketSender> tickets, std::shared_ptr<app::TextService> textService,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<ISupportContextSource> context, std::shared_ptr<IAppInfoService> appInfo)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      tickets_(std::move(tickets)), texts_(std::move(textService)),
      dialogs_(std::move(dialogService)), context_(std::move(context)), appInfo_(std::move(appInfo))
{
    auto send = [this](async::CancellationToken token) { return SendAsync(std::move(token)); };
    sendCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(send));
    auto close = [this](async::CancellationToken token) { return CloseAsync(std::move(token)); };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
}

std::string SettingsServiceDeskViewModel::Text(const char* key) const
{
    return texts_->GetText(std::nullopt, std::nullopt, key);
}

void SettingsServiceDeskViewModel::SetMessage(std::string value)
{
    if (value.empty())
        return;
    const auto length = CharacterCount(value);
    // Exactly 1000 characters are accepted. With 1001 the notice reads "1001 / 1000" and the
    // message accepted earlier stays in place; the new text is not cut to fit.
    if (length > kMaxMessageLength) {
        dialogs_->ShowNotice(fmt::format(fmt::runtime(kTooLongFormat), length, kMaxMessageLength),
                             kShortNotice);
        return;
    }
    message_ = std::move(value);
}

std::string SettingsServiceDeskViewModel::AppVersionText() const
{
    return appInfo_->VersionText() + kVersionSeparator + appInfo_->BuildText();
}

bool SettingsServiceDeskViewModel::Validate()
{
    // The order of this table decides which alert appears: the loop stops at the first blank
    // field, so one attempt gives at most one alert even when all three are blank.
    const std::pair<const std::string*, const char*> fields[] = {
        {&contactAddress_, "ServiceDeskContactMissing"},
        {&subject_, "ServiceDeskSubjectMissing"},
        {&message_, "ServiceDeskMessageMissing"}};
    for (const auto& [field, key] : fields) {
        if (IsBlank(*field)) {
            dialogs_->Alert(Text(key), Text("ServiceDeskAlertTitle"), std::nullopt);
            return false;
        }
    }
    return true;
}

async::Task<void> SettingsServiceDeskViewModel::SendAsync(async::CancellationToken token)
{
    if (!Validate())
        co_return;
    auto dialogs = dialogs_;
    auto tickets = tickets_;
    dialogs->ShowLoading(std::nullopt, mvvm::LoadingMask::Default);
    std::string error;
    // An empty error alone does not mean success, because it is also empty when an exception was
    // caught. This flag becomes true only after the desk has answered with an empty text.
    bool sent = false;
    try {
        // Number 42 and subject "No sound" give "[42] No sound". The summary is built inside the
        // try, so a failure here is reported like a failed request.
        auto summary = fmt::format(fmt::runtime(kSummaryFormat), context_->GetNumber(), subject_);
        auto answer = co_await tickets->CreateTicketAsync(std::move(summary), message_,
                                                          contactAddress_, token);
        error = std::move(answer);
        sent = error.empty();
    } catch (const std::exception& failure) {
        Logger()->Error("The support request could not be sent: {}", failure.what());
    }
    // Placed after the catch so that the indicator goes away after an answer and after a caught
    // exception alike, and before either alert is shown.
    dialogs->HideLoading();

    if (!sent) {
        // The form stays open with its texts, so nothing the user wrote is lost.
        auto message = error.empty() ? Text("ServiceDeskFailedMessage")
                                     : Text("ServiceDeskFailedMessage") + "\n" + error;
        co_await dialogs->AlertAsync(std::move(message), Text("ServiceDeskFailedTitle"),
                                     std::nullopt, {});
        co_return;
    }
    // The confirmation is awaited first, so the form closes only once that alert has completed.
    co_await dialogs->AlertAsync(Text("ServiceDeskSentMessage"), Text("ServiceDeskSentTitle"),
                                 std::nullopt, {});
    auto navigation = Navigation();
    co_await navigation->CloseAsync(*this, token);
}

async::Task<void> SettingsServiceDeskViewModel::CloseAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    co_await navigation->CloseAsync(*this, std::move(token));
}

const mvvm::PropertyRegistry& SettingsServiceDeskViewModel::Properties() const
{
    // Built on the first call and then shared by all instances, which works because it holds
    // member pointers and no object state. AppVersionText is registered without a setter.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("Subject", &SettingsServiceDeskViewModel::Subject,
                 &SettingsServiceDeskViewModel::SetSubject)
            .Add("Message", &SettingsServiceDeskViewModel::Message,
                 &SettingsServiceDeskViewModel::SetMessage)
            .Add("ContactAddress", &SettingsServiceDeskViewModel::ContactAddress,
                 &SettingsServiceDeskViewModel::SetContactAddress)
            .Add("AppVersionText", &SettingsServiceDeskViewModel::AppVersionText)
            .Add("SendCommand", &SettingsServiceDeskViewModel::SendCommand)
            .Add("CloseCommand", &SettingsServiceDeskViewModel::CloseCommand);
    return registry;
}

} // namespace tavlo::viewmodels
