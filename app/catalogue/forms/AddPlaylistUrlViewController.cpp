/*
 * Serves both adding and editing an address-based playlist with one set of rows. The edit form
 * differs in its title and in its BindRows, which fills the fields first and then hands over to
 * the add form's handlers. Both work through the same vm_, held as the add view model type.
 */
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"

#include "core/app/playlists/LocalPlaylistFile.h"

namespace tavlo::catalogue {

// Delegates to the protected constructor, which exists so that the edit form can pass its own
// title.
AddPlaylistUrlViewController::AddPlaylistUrlViewController(
    std::shared_ptr<viewmodels::AddPlaylistUrlViewModel> vm, shell::FormServices services)
    : AddPlaylistUrlViewController(std::move(vm), std::move(services),
                                   {"AddPlaylistTitle", "Add Playlist"})
{}

AddPlaylistUrlViewController::AddPlaylistUrlViewController(
    std::shared_ptr<viewmodels::AddPlaylistUrlViewModel> vm, shell::FormServices services,
    Title title)
    : PlaylistFormViewController(std::move(services), std::move(title), vm->CloseCommand(),
                                 vm->SaveCommand()),
      vm_(std::move(vm))
{}

void AddPlaylistUrlViewController::BuildRows(shell::FormRows& rows)
{
    name_ = &rows.AddTextField(Text("NameCaption", PlaylistFormTexts::kNameCaption),
                               Text("NamePlaceholder", PlaylistFormTexts::kNamePlaceholder));
    address_ = &rows.AddTextField(
        Text("AddressCaption", PlaylistFormTexts::kAddressCaption),
        Text("AddressPlaceholder", PlaylistFormTexts::kAddressPlaceholder), ui::KeyboardType::Url);
}

void AddPlaylistUrlViewController::BindRows()
{
    auto form = vm_->Form();
    CopyOnEdit(*name_->field, [form](std::string text) { form->SetName(std::move(text)); });
    CopyOnEdit(*address_->field, [form](std::string text) { form->SetAddress(std::move(text)); });
}

EditPlaylistUrlViewController::EditPlaylistUrlViewController(
    std::shared_ptr<viewmodels::EditPlaylistUrlViewModel> vm, shell::FormServices services)
    : AddPlaylistUrlViewController(std::move(vm), std::move(services),
                                   {"EditPlaylistTitle", "Edit Playlist"})
{}

void EditPlaylistUrlViewController::BindRows()
{
    const auto& form = *vm_->Form();
    const auto address = form.Address().value_or(std::string());
    // A local file's address is locked before it is filled in; other addresses stay editable.
    if (app::LocalPlaylistPath(address))
        address_->field->setEnabled(false);
    // Filling in comes before the base BindRows attaches the edit handlers, so these texts are not
    // copied back into the form they came from. A missing name or address shows as an empty field.
    name_->field->setText(form.Name().value_or(std::string()));
    address_->field->setText(address);
    AddPlaylistUrlViewController::BindRows();
}

} // namespace tavlo::catalogue
