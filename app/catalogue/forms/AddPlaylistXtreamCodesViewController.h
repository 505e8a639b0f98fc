#pragma once

#include "app/catalogue/forms/PlaylistFormViewController.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"

namespace tavlo::catalogue {

// Adds the playlist of an Xtream Codes account: a name, and the server, user name and password
// bound both ways to the view model, which builds the address from them.
class AddPlaylistXtreamCodesViewController : public PlaylistFormViewController {
public:
    AddPlaylistXtreamCodesViewController(
        std::shared_ptr<viewmodels::AddPlaylistXtreamCodesViewModel> vm,
        shell::FormServices services);

    ui::TextField& ServerField() { return *server_->field; }
    ui::TextField& UserNameField() { return *user_->field; }
    ui::TextField& PasswordField() { return *password_->field; }

protected:
    void BuildRows(shell::FormRows& rows) override;
    void BindRows() override;

private:
    std::shared_ptr<viewmodels::AddPlaylistXtreamCodesViewModel> vm_;
    shell::FormRow* name_ = nullptr;
    shell::FormRow* server_ = nullptr;
    shell::FormRow* user_ = nullptr;
    shell::FormRow* password_ = nullptr;
};

} // namespace tavlo::catalogue
