#pragma once

#include "app/catalogue/forms/PlaylistFormViewController.h"
#include "app/shell/settingsforms/ChoicePickerModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"

namespace tavlo::catalogue {

using FreeIptvPickerViewModel = shell::ChoicePickerModel<viewmodels::FreePlaylistEntry>;

// Adds one of the free playlists: a name and the chosen list, which a tap on the value opens in
// a picker lying over the row. Choosing a list closes the keyboard and leaves the picker open;
// starting to type the name closes the picker.
class AddPlaylistFreeIptvViewController : public PlaylistFormViewController {
public:
    static constexpr double kPickerHeight = 210;

    AddPlaylistFreeIptvViewController(std::shared_ptr<viewmodels::AddPlaylistFreeIptvViewModel> vm,
                                      shell::FormServices services);

    void ValueLabelTapped();
    ui::PickerView& Picker() { return *picker_; }
    FreeIptvPickerViewModel& PickerModel() { return *pickerModel_; }
    ui::Label& ValueLabel() { return *list_->value; }

protected:
    void BuildRows(shell::FormRows& rows) override;
    void BindRows() override;

private:
    std::shared_ptr<viewmodels::AddPlaylistFreeIptvViewModel> vm_;
    shell::FormRow* name_ = nullptr;
    shell::FormRow* list_ = nullptr;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<FreeIptvPickerViewModel> pickerModel_;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::catalogue
