#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/ServiceDeskServices.h"
#include "core/viewmodels/screens/AppStartServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ViewModel.h"

#include <cstddef>
#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The support request form: a subject, a message of at most kMaxMessageLength characters and a
// contact address, sent as one ticket while the loading indicator shows. A ticket the desk took
// is told and closes the form; a failed one is told and keeps the form with its texts, so the
// user can send again. Main thread only.
class SettingsServiceDeskViewModel : public mvvm::ViewModel {
public:
    static constexpr std::size_t kMaxMessageLength = 1000;
    static constexpr const char* kTooLongFormat = "{0} / {1}";
    static constexpr const char* kSummaryFormat = "[{0}] {1}";
    static constexpr const char* kVersionSeparator = " · ";
    // The notice style of a short, transient notice.
    static constexpr int kShortNotice = 1;

    SettingsServiceDeskViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                 std::shared_ptr<mvvm::NavigationService> navigationService,
                                 std::shared_ptr<ISupportTicketSender> tickets,
                                 std::shared_ptr<app::TextService> textService,
                                 std::shared_ptr<mvvm::IDialogService> dialogService,
                                 std::shared_ptr<ISupportContextSource> context,
                                 std::shared_ptr<IAppInfoService> appInfo);

    const std::string& Subject() const { return subject_; }
    void SetSubject(std::string value) { subject_ = std::move(value); }
    const std::string& Message() const { return message_; }
    // An empty text keeps the message; a text over the limit is refused with a notice.
    void SetMessage(std::string value);
    const std::string& ContactAddress() const { return contactAddress_; }
    void SetContactAddress(std::string value) { contactAddress_ = std::move(value); }
    std::string AppVersionText() const;

    const std::shared_ptr<mvvm::AsyncCommand<>>& SendCommand() const { return sendCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    // Alerts about the first empty field (contact address, subject, message) and answers false.
    bool Validate();
    async::Task<void> SendAsync(async::CancellationToken token);
    async::Task<void> CloseAsync(async::CancellationToken token);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string Text(const char* key) const;

    std::shared_ptr<ISupportTicketSender> tickets_;
    std::shared_ptr<app::TextService> texts_;
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<ISupportContextSource> context_;
    std::shared_ptr<IAppInfoService> appInfo_;
    std::string subject_;
    std::string message_;
    std::string contactAddress_;
    std::shared_ptr<mvvm::AsyncCommand<>> sendCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels
