#pragma once

#include "app/shell/settingsforms/ChoicePickerModel.h"
#include "app/shell/settingsforms/FormBarButtons.h"
#include "app/shell/settingsforms/FormRows.h"
#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Switch.h"

#include <memory>
#include <vector>

namespace tavlo::shell {

using CustomEpgRefreshRagePickerViewModel =
    ChoicePickerModel<viewmodels::SettingsCustomEpgViewModel::SecondChoice>;
using CustomEpgFileTypePickerViewModel =
    ChoicePickerModel<viewmodels::SettingsCustomEpgViewModel::FirstChoice>;

// The form that asks for a custom programme guide: a name, the guide's address, how often it is
// refreshed, its file type and one option. The two choices open a picker docked at the bottom;
// at most one picker shows, and showing one closes the keyboard. Main thread only.
class SettingsCustomEpgViewController : public ui::ViewController {
public:
    static constexpr double kPickerHeight = 210;

    SettingsCustomEpgViewController(std::shared_ptr<viewmodels::SettingsCustomEpgViewModel> vm,
                                    FormServices services);

    void loadView() override;
    void viewDidLoad() override;
    // The keyboard opens on the first field the first time the form shows.
    void viewDidAppear(bool animated) override;

    // A tap on the refresh value (or the file-type value) shows its picker and hides the other;
    // a second tap hides it again.
    void RefreshLabelTapped();
    void FileTypeLabelTapped();
    void HidePickers();
    void HideKeyboard();

    const FormRows& Rows() const { return *rows_; }
    ui::PickerView& RefreshPicker() { return *refreshPicker_; }
    ui::PickerView& FileTypePicker() { return *fileTypePicker_; }
    CustomEpgRefreshRagePickerViewModel& RefreshPickerModel() { return *refreshModel_; }
    CustomEpgFileTypePickerViewModel& FileTypePickerModel() { return *fileTypeModel_; }
    ui::Switch& OptionSwitch() { return *option_; }
    const FormBarButtons& BarButtons() const { return buttons_; }

private:
    void TogglePicker(ui::PickerView& shown, ui::PickerView& other);

    std::shared_ptr<viewmodels::SettingsCustomEpgViewModel> vm_;
    FormServices services_;
    FormBarButtons buttons_;
    std::unique_ptr<FormRows> rows_;
    FormRow* nameRow_ = nullptr;
    FormRow* addressRow_ = nullptr;
    FormRow* refreshRow_ = nullptr;
    FormRow* fileTypeRow_ = nullptr;
    std::shared_ptr<ui::StackView> optionRow_;
    std::shared_ptr<ui::Switch> option_;
    std::shared_ptr<ui::PickerView> refreshPicker_;
    std::shared_ptr<ui::PickerView> fileTypePicker_;
    std::shared_ptr<CustomEpgRefreshRagePickerViewModel> refreshModel_;
    std::shared_ptr<CustomEpgFileTypePickerViewModel> fileTypeModel_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
    std::vector<base::Subscription> subscriptions_;
    bool focused_ = false;
};

} // namespace tavlo::shell
