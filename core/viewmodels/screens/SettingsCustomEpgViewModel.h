#pragma once

#include "core/app/texts/TextService.h"
#include "core/ingest/RefreshRule.h"
#include "core/viewmodels/screens/CustomGuideServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The form that adds a custom programme guide: a name, an address, a file type (first choice), a
// refresh interval (second choice) and a flag. Saving asks the checker to load the guide
// with these settings and stores the entry only when that works; every save that passed the
// form's checks closes the form. Main thread only.
class SettingsCustomEpgViewModel : public mvvm::ViewModel {
public:
    using FirstChoice = GuideFileType;
    using SecondChoice = ingest::RefreshInterval;

    // The prefix of the keys of new guide entries; the number source makes each distinct.
    static constexpr const char* kGuideKeyPrefix = "custom-guide-";

    SettingsCustomEpgViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                               std::shared_ptr<mvvm::NavigationService> navigationService,
                               std::shared_ptr<ICustomGuideStore> guideStore,
                               std::shared_ptr<mvvm::IDialogService> dialogService,
                               std::shared_ptr<ICustomGuideChecker> guideChecker,
                               std::shared_ptr<app::TextService> textService,
                               std::shared_ptr<IGuideNumberSource> numberSource);

    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Address() const { return address_; }
    void SetAddress(std::string value) { address_ = std::move(value); }
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }
    std::optional<FirstChoice> SelectedFirstChoice() const { return selectedFirstChoice_; }
    void SetSelectedFirstChoice(std::optional<FirstChoice> value) { selectedFirstChoice_ = value; }
    std::optional<SecondChoice> SelectedSecondChoice() const { return selectedSecondChoice_; }
    void SetSelectedSecondChoice(std::optional<SecondChoice> value)
    {
        selectedSecondChoice_ = value;
    }

    const std::shared_ptr<mvvm::ObservableCollection<FirstChoice>>& FirstChoiceOptions() const
    {
        return firstChoiceOptions_;
    }
    const std::shared_ptr<mvvm::ObservableCollection<SecondChoice>>& SecondChoiceOptions() const
    {
        return secondChoiceOptions_;
    }
    std::string SelectedFirstChoiceText() const;
    std::string SelectedSecondChoiceText() const;

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& SaveCommand() const { return saveCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& PickFirstChoiceCommand() const
    {
        return pickFirstChoiceCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<>>& PickSecondChoiceCommand() const
    {
        return pickSecondChoiceCommand_;
    }
    const std::shared_ptr<mvvm::Command<FirstChoice>>& SelectFirstChoiceCommand() const
    {
        return selectFirstChoiceCommand_;
    }
    const std::shared_ptr<mvvm::Command<SecondChoice>>& SelectSecondChoiceCommand() const
    {
        return selectSecondChoiceCommand_;
    }

    // Sets the choice and announces it and its text.
    void SetFirstChoice(FirstChoice value);
    void SetSecondChoice(SecondChoice value);

    async::Task<void> PickFirstChoiceAsync(async::CancellationToken token);
    async::Task<void> PickSecondChoiceAsync(async::CancellationToken token);
    async::Task<void> CloseAsync(async::CancellationToken token);
    // Alerts the first missing input and answers false.
    bool Validate();
    async::Task<void> SaveAsync(async::CancellationToken token);

    // File types show their member names; intervals their localized texts.
    static std::string DisplayText(FirstChoice value);
    std::string DisplayText(SecondChoice value) const;

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string Text(const char* key) const;

    std::shared_ptr<ICustomGuideStore> guideStore_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<ICustomGuideChecker> guideChecker_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<IGuideNumberSource> numberSource_;
    std::string name_;
    std::string address_;
    std::shared_ptr<mvvm::ObservableCollection<FirstChoice>> firstChoiceOptions_;
    std::shared_ptr<mvvm::ObservableCollection<SecondChoice>> secondChoiceOptions_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> saveCommand_;
    std::shared_ptr<mvvm::Command<FirstChoice>> selectFirstChoiceCommand_;
    std::shared_ptr<mvvm::Command<SecondChoice>> selectSecondChoiceCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> pickFirstChoiceCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> pickSecondChoiceCommand_;
    std::optional<FirstChoice> selectedFirstChoice_;
    std::optional<SecondChoice> selectedSecondChoice_;
    bool flag_ = false;
};

} // namespace tavlo::viewmodels
