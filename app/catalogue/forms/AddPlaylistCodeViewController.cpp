/*
 * Supplies the rows and edit handlers of a three-field form, while the base class runs the view
 * lifecycle. BuildRows is called from loadView and fills the row pointers; BindRows follows in
 * viewDidLoad and dereferences them, so the order matters. From then on each edit goes straight
 * into the view model's form.
 */
#include "app/catalogue/forms/AddPlaylistCodeViewController.h"

namespace tavlo::catalogue {

// The base is initialised before vm_, so both commands are read while vm still holds the view
// model.
AddPlaylistCodeViewController::AddPlaylistCodeViewController(
    std::shared_ptr<viewmodels::AddPlaylistCodeViewModel> vm, shell::FormServices services)
    : PlaylistFormViewController(std::move(services), {"AddPlaylistCodeTitle", "Playlist Code"},
                                 vm->CloseCommand(), vm->SaveCommand()),
      vm_(std::move(vm))
{}

void AddPlaylistCodeViewController::BuildRows(shell::FormRows& rows)
{
    name_ = &rows.AddTextField(Text("NameCaption", PlaylistFormTexts::kNameCaption),
                               Text("CodeNamePlaceholder", "My code playlist"));
    code_ = &rows.AddTextField(Text("CodeCaption", "Code"), Text("CodePlaceholder", "ABC123"),
                               ui::KeyboardType::Url);
    password_ = &rows.AddTextField(Text("PasswordCaption", "Password"),
                                   Text("CodePasswordPlaceholder", "At least 5 characters"),
                                   ui::KeyboardType::Default, ui::SecureEntry::On);
}

void AddPlaylistCodeViewController::BindRows()
{
    auto form = vm_->Form();
    CopyOnEdit(*name_->field, [form](std::string text) { form->SetName(std::move(text)); });
    // The code travels in the form's user name, not in a slot of its own.
    CopyOnEdit(*code_->field, [form](std::string text) { form->SetUserName(std::move(text)); });
    CopyOnEdit(*password_->field, [form](std::string text) { form->SetPassword(std::move(text)); });
}

} // namespace tavlo::catalogue
