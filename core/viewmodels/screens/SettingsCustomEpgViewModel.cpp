/*
 * Runs the add-guide form from input to stored entry. The constructor wires commands to the
 * methods below, and both the pickers and the select commands end in SetFirstChoice or
 * SetSecondChoice, which keep a choice and its shown text in step. SaveAsync runs Validate first,
 * since the later steps dereference the two optional choices, then goes from the checker to the
 * store under a loading indicator. Failures are held as exception pointers so that hiding the
 * indicator and closing still happen.
 */
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"

#include "core/models/DisplayNameModel.h"
#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "platform/base/Redaction.h"

#include <exception>

namespace tavlo::viewmodels {

SettingsCustomEpgViewModel::SettingsCustomEpgViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<ICustomGuideStore> guideStore,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<ICustomGuideChecker> guideChecker,
    std::shared_ptr<app::TextService> textService, std::shared_ptr<IGuideNumberSource> numberSource)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      guideStore_(std::move(guideStore)), dialogService_(std::move(dialogService)),
      guideChecker_(std::move(guideChecker)), textService_(std::move(textService)),
      numberSource_(std::move(numberSource))
{
    // The commands' lambdas capture this without owning it, so they may only run while the view
    // model is alive.
    auto close = [this](async::CancellationToken token) { return CloseAsync(token); };
    auto save = [this](async::CancellationToken token) { return SaveAsync(token); };
    auto pickFirst = [this](async::CancellationToken token) { return PickFirstChoiceAsync(token); };
    auto pickSecond = [this](async::CancellationToken token) {
        return PickSecondChoiceAsync(token);
    };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    saveCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(save));
    pickFirstChoiceCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(pickFirst));
    pickSecondChoiceCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(pickSecond));
    // The order of these lists is the order in which the pickers receive the options. A new
    // enumerator must be added here to be offered, and in DisplayText to get a proper text.
    firstChoiceOptions_ = std::make_shared<mvvm::ObservableCollection<FirstChoice>>(
        std::vector<FirstChoice>{FirstChoice::Xml, FirstChoice::Gz});
    secondChoiceOptions_ =
        std::make_shared<mvvm::ObservableCollection<SecondChoice>>(std::vector<SecondChoice>{
            SecondChoice::Daily, SecondChoice::TwiceADay, SecondChoice::EveryThreeDays,
            SecondChoice::Weekly, SecondChoice::Monthly});
    selectFirstChoiceCommand_ = std::make_shared<mvvm::Command<FirstChoice>>(
        [this](FirstChoice value) { SetFirstChoice(value); });
    selectSecondChoiceCommand_ = std::make_shared<mvvm::Command<SecondChoice>>(
        [this](SecondChoice value) { SetSecondChoice(value); });
}

std::string SettingsCustomEpgViewModel::DisplayText(FirstChoice value)
{
    switch (value) {
    case FirstChoice::Xml:
        return "Xml";
    case FirstChoice::Gz:
        return "Gz";
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number: 7 would
    // show as "7" rather than as an empty text.
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string SettingsCustomEpgViewModel::DisplayText(SecondChoice value) const
{
    switch (value) {
    case SecondChoice::Daily:
        return Text(form_text::kRefreshIntervalOneDay);
    case SecondChoice::TwiceADay:
        return Text(form_text::kRefreshIntervalTwelveHours);
    case SecondChoice::EveryThreeDays:
        return Text(form_text::kRefreshIntervalThreeDays);
    case SecondChoice::Weekly:
        return Text(form_text::kRefreshIntervalOneWeek);
    case SecondChoice::Monthly:
        return Text(form_text::kRefreshIntervalThirtyDays);
    }
    // As with file types, a value outside the enumerators shows as its number, so the function
    // answers for any input.
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string SettingsCustomEpgViewModel::SelectedFirstChoiceText() const
{
    // The optional is tested before it is dereferenced; until a choice is made the localized "not
    // chosen" text stands in.
    return selectedFirstChoice_ ? DisplayText(*selectedFirstChoice_)
                                : Text(form_text::kNotChosenText);
}

std::string SettingsCustomEpgViewModel::SelectedSecondChoiceText() const
{
    return selectedSecondChoice_ ? DisplayText(*selectedSecondChoice_)
                                 : Text(form_text::kNotChosenText);
}

void SettingsCustomEpgViewModel::SetFirstChoice(FirstChoice value)
{
    // The value is stored before the notifications, so a listener that reads either property in
    // response gets the new one. The text is derived from the choice and has no setter of its own,
    // so it has to be announced here too.
    selectedFirstChoice_ = value;
    RaisePropertyChanged("SelectedFirstChoice");
    RaisePropertyChanged("SelectedFirstChoiceText");
}

void SettingsCustomEpgViewModel::SetSecondChoice(SecondChoice value)
{
    selectedSecondChoice_ = value;
    RaisePropertyChanged("SelectedSecondChoice");
    RaisePropertyChanged("SelectedSecondChoiceText");
}

async::Task<void> SettingsCustomEpgViewModel::PickFirstChoiceAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    // A separate list is taken for the picker, so moving it into the call leaves the form's own
    // options intact for the next time.
    auto options = firstChoiceOptions_->Items();
    auto chosen = co_await navigation->NavigateForResultAsync<FirstChoicePickerViewModel>(
        std::move(options), mvvm::PresentationBundle{}, token);
    // An empty result means nothing was picked; the earlier choice then stays and nothing is
    // announced.
    if (chosen)
        SetFirstChoice(*chosen);
}

async::Task<void> SettingsCustomEpgViewModel::PickSecondChoiceAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    auto options = secondChoiceOptions_->Items();
    // Works like PickFirstChoiceAsync: the coroutine waits until the picker gives its result, and
    // only a real choice reaches SetSecondChoice.
    auto chosen = co_await navigation->NavigateForResultAsync<SecondChoicePickerViewModel>(
        std::move(options), mvvm::PresentationBundle{}, token);
    if (chosen)
        SetSecondChoice(*chosen);
}

async::Task<void> SettingsCustomEpgViewModel::CloseAsync(async::CancellationToken token)
{
    co_await Navigation()->CloseAsync(*this, token);
}

std::string SettingsCustomEpgViewModel::Text(const char* key) const
{
    // Looks the key up with both optional arguments left empty; every localized text of this form
    // goes through here.
    return textService_->GetText(std::nullopt, std::nullopt, key);
}

bool SettingsCustomEpgViewModel::Validate()
{
    // The else-if chain follows one fixed order: name, address, file type, interval. With a blank
    // address and no interval, only the address is reported; the interval comes up on the next
    // attempt.
    const char* missing = nullptr;
    if (models::IsBlank(name_))
        missing = form_text::kGuideNameMissing;
    else if (models::IsBlank(address_))
        missing = form_text::kGuideAddressMissing;
    else if (!selectedFirstChoice_)
        missing = form_text::kGuideFirstChoiceMissing;
    else if (!selectedSecondChoice_)
        missing = form_text::kGuideSecondChoiceMissing;
    if (missing == nullptr)
        return true;
    // This alert is not awaited, so Validate stays synchronous and SaveAsync can return at once
    // with the form still open and its input kept.
    dialogService_->Alert(Text(missing), Text(form_text::kFormErrorTitle), std::nullopt);
    return false;
}

async::Task<void> SettingsCustomEpgViewModel::SaveAsync(async::CancellationToken token)
{
    if (!Validate())
        co_return;
    dialogService_->ShowLoading(std::nullopt, mvvm::LoadingMask::None);
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and dealt
    // with after the block.
    std::exception_ptr failure;
    try {
        auto checker = guideChecker_;
        // Dereferencing both choices relies on Validate having passed, with no suspension in
        // between. The local copy of the pointer keeps the checker alive while the coroutine
        // waits.
        auto checked = co_await checker->CheckGuideAsync(address_, *selectedSecondChoice_,
                                                         *selectedFirstChoice_,
                                                         std::optional<bool>(flag_), token);
        if (!checked.HasData()) {
            // An error with an empty message counts as having none, so the user sees the general
            // text instead of a blank alert.
            const bool hasMessage = checked.Error && !checked.Error->Message.empty();
            auto message = hasMessage ? checked.Error->Message : Text(form_text::kGuideCheckFailed);
            co_await dialogService_->AlertAsync(
                std::move(message), Text(form_text::kErrorAlertTitle), std::nullopt, token);
        } else {
            // The key joins prefix and number: number 12 gives "custom-guide-12". It is drawn only
            // after the check succeeded, so a rejected guide uses up no number.
            auto key = std::string(kGuideKeyPrefix) + std::to_string(numberSource_->GetNumber());
            auto store = guideStore_;
            auto stored = co_await store->AddGuideAsync(std::move(key), address_, name_, token);
            // Only the redacted form of the store's answer goes to the log.
            Logger()->Info("custom guide added: {}", base::RedactText(stored));
            co_await dialogService_->AlertAsync(Text(form_text::kGuideSavedMessage),
                                                Text(form_text::kGuideSavedTitle), std::nullopt,
                                                token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Logging can throw as well. Its exception is held back so that it cannot skip the two steps
    // below, which would leave the loading indicator up and the form open.
    std::exception_ptr logFailure;
    if (failure) {
        try {
            Logger()->Error(failure, "adding the custom guide failed");
        } catch (...) {
            logFailure = std::current_exception();
        }
    }
    // Reached after success, a rejected guide and an exception alike, so each ShowLoading above is
    // matched by one hide before the form closes.
    dialogService_->HideLoading();
    co_await Navigation()->CloseAsync(*this, token);
    // Only a failure of the logging itself reaches the caller, and only after the form has closed;
    // the save's own exception ends in the log.
    if (logFailure)
        std::rethrow_exception(logFailure);
}

const mvvm::PropertyRegistry& SettingsCustomEpgViewModel::Properties() const
{
    using Vm = SettingsCustomEpgViewModel;
    // Built on the first call and shared by all instances, which works because it holds member
    // pointers and no object state. The names must match the strings passed to
    // RaisePropertyChanged. The two text entries have no setter and are read-only.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("Name", &Vm::Name, &Vm::SetName)
            .Add("Address", &Vm::Address, &Vm::SetAddress)
            .Add("Flag", &Vm::Flag, &Vm::SetFlag)
            .Add("SelectedFirstChoice", &Vm::SelectedFirstChoice, &Vm::SetSelectedFirstChoice)
            .Add("SelectedSecondChoice", &Vm::SelectedSecondChoice, &Vm::SetSelectedSecondChoice)
            .Add("SelectedFirstChoiceText", &Vm::SelectedFirstChoiceText)
            .Add("SelectedSecondChoiceText", &Vm::SelectedSecondChoiceText)
            .Add("CloseCommand", &Vm::CloseCommand)
            .Add("SaveCommand", &Vm::SaveCommand)
            .Add("PickFirstChoiceCommand", &Vm::PickFirstChoiceCommand)
            .Add("PickSecondChoiceCommand", &Vm::PickSecondChoiceCommand)
            .Add("SelectFirstChoiceCommand", &Vm::SelectFirstChoiceCommand)
            .Add("SelectSecondChoiceCommand", &Vm::SelectSecondChoiceCommand);
    return registry;
}

} // namespace tavlo::viewmodels
