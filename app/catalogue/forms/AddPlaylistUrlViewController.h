#pragma once

#include "app/catalogue/forms/PlaylistFormViewController.h"
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"

namespace tavlo::catalogue {

// Adds a playlist by its address: a name and the address (URL keyboard).
class AddPlaylistUrlViewController : public PlaylistFormViewController {
public:
    AddPlaylistUrlViewController(std::shared_ptr<viewmodels::AddPlaylistUrlViewModel> vm,
                                 shell::FormServices services);

    ui::TextField& AddressField() { return *address_->field; }

protected:
    AddPlaylistUrlViewController(std::shared_ptr<viewmodels::AddPlaylistUrlViewModel> vm,
                                 shell::FormServices services, Title title);
    void BuildRows(shell::FormRows& rows) override;
    void BindRows() override;

    std::shared_ptr<viewmodels::AddPlaylistUrlViewModel> vm_;
    shell::FormRow* name_ = nullptr;
    shell::FormRow* address_ = nullptr;
};

// Changes the name and address of a stored playlist, shown filled in. The address of a playlist
// read from a file on this computer is shown but cannot be changed.
class EditPlaylistUrlViewController : public AddPlaylistUrlViewController {
public:
    EditPlaylistUrlViewController(std::shared_ptr<viewmodels::EditPlaylistUrlViewModel> vm,
                                  shell::FormServices services);

protected:
    void BindRows() override;
};

} // namespace tavlo::catalogue
