#pragma once

#include "app/catalogue/forms/PlaylistFormViewController.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"

namespace tavlo::catalogue {

// Adds a playlist by its code: a name, the code (URL keyboard) and a hidden password.
class AddPlaylistCodeViewController : public PlaylistFormViewController {
public:
    AddPlaylistCodeViewController(std::shared_ptr<viewmodels::AddPlaylistCodeViewModel> vm,
                                  shell::FormServices services);

    ui::TextField& CodeField() { return *code_->field; }
    ui::TextField& PasswordField() { return *password_->field; }

protected:
    void BuildRows(shell::FormRows& rows) override;
    void BindRows() override;

private:
    std::shared_ptr<viewmodels::AddPlaylistCodeViewModel> vm_;
    shell::FormRow* name_ = nullptr;
    shell::FormRow* code_ = nullptr;
    shell::FormRow* password_ = nullptr;
};

} // namespace tavlo::catalogue
