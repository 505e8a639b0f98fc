/*
 * Collects four inputs along two different routes. The name is copied one way into the view
 * model's form on each edit, as in the other playlist forms. Server, user name and password go
 * through a binding set to properties of the view model itself, not of its form. The base class
 * calls BuildRows first, then BindRows, which needs the row pointers.
 */
#include "app/catalogue/forms/AddPlaylistXtreamCodesViewController.h"

#include "platform/ui/controls/ControlBindings.h"

namespace tavlo::catalogue {

AddPlaylistXtreamCodesViewController::AddPlaylistXtreamCodesViewController(
    std::shared_ptr<viewmodels::AddPlaylistXtreamCodesViewModel> vm, shell::FormServices services)
    : PlaylistFormViewController(std::move(services), {"AddPlaylistTitle", "Add Playlist"},
                                 vm->CloseCommand(), vm->SaveCommand()),
      vm_(std::move(vm))
{}

void AddPlaylistXtreamCodesViewController::BuildRows(shell::FormRows& rows)
{
    name_ = &rows.AddTextField(Text("NameCaption", PlaylistFormTexts::kNameCaption),
                               Text("NamePlaceholder", PlaylistFormTexts::kNamePlaceholder));
    server_ = &rows.AddTextField(Text("AddressCaption", PlaylistFormTexts::kAddressCaption),
                                 Text("ServerPlaceholder", "http://server.example:8080"),
                                 ui::KeyboardType::Url);
    user_ = &rows.AddTextField(Text("UserNameCaption", "User name"),
                               Text("UserNamePlaceholder", "User name"), ui::KeyboardType::Default);
    password_ = &rows.AddTextField(Text("PasswordCaption", "Password"),
                                   Text("XtreamPasswordPlaceholder", "Password"),
                                   ui::KeyboardType::Default, ui::SecureEntry::On);
}

void AddPlaylistXtreamCodesViewController::BindRows()
{
    auto form = vm_->Form();
    CopyOnEdit(*name_->field, [form](std::string text) { form->SetName(std::move(text)); });
    // The set must exist before the three bindings below are added to it; being a member, it keeps
    // them for as long as the form lives.
    bindings_ = std::make_unique<mvvm::BindingSet>(vm_);
    // Properties are matched by string, so renaming one in the view model is not caught by the
    // compiler here.
    ui::ControlBindings::text(*bindings_, server_->field, "ServerAddress");
    ui::ControlBindings::text(*bindings_, user_->field, "ServerUserName");
    ui::ControlBindings::text(*bindings_, password_->field, "ServerPassword");
}

} // namespace tavlo::catalogue
