/*
 * Turns the three typed account fields into the address of the form's record. Each setter stores
 * its value through SetProperty and then calls UpdateAddress, which composes the address anew from
 * all three fields, so they may be set in any order.
 */
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"

#include "core/app/playlists/XtreamCodesAddress.h"
#include "core/viewmodels/screens/AddressCheck.h"

namespace tavlo::viewmodels {

namespace {
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone must leave here: first is npos, and substr(npos) would throw. For "
    // a.b " first is 2 and last is 4, which gives 3 characters.
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

void AddPlaylistXtreamCodesViewModel::SetServerAddress(std::string value)
{
    SetProperty(serverAddress_, std::move(value), "ServerAddress");
    UpdateAddress();
}

void AddPlaylistXtreamCodesViewModel::SetServerUserName(std::string value)
{
    SetProperty(serverUserName_, std::move(value), "ServerUserName");
    UpdateAddress();
}

void AddPlaylistXtreamCodesViewModel::SetServerPassword(std::string value)
{
    SetProperty(serverPassword_, std::move(value), "ServerPassword");
    UpdateAddress();
}

std::string AddPlaylistXtreamCodesViewModel::ComposeSourceAddress() const
{
    // Only the server is trimmed; user name and password are passed on as typed, spaces included.
    return app::XtreamCodesAddress::Compose(
        AddressCheck::EncodeServerAddress(Trimmed(serverAddress_)), serverUserName_,
        serverPassword_);
}

void AddPlaylistXtreamCodesViewModel::UpdateAddress()
{
    // Without a record the fields still keep their values, and the next setter call that finds one
    // writes the full address.
    if (Form()->Value)
        models::PlaylistAddress(*Form()->Value) = ComposeSourceAddress();
}

const mvvm::PropertyRegistry& AddPlaylistXtreamCodesViewModel::Properties() const
{
    using Vm = AddPlaylistXtreamCodesViewModel;
    static const auto registry =
        mvvm::PropertyRegistry::Extending(AddPlaylistUrlViewModel::Properties())
            .Add("ServerAddress", &Vm::ServerAddress, &Vm::SetServerAddress)
            .Add("ServerUserName", &Vm::ServerUserName, &Vm::SetServerUserName)
            .Add("ServerPassword", &Vm::ServerPassword, &Vm::SetServerPassword);
    return registry;
}

} // namespace tavlo::viewmodels
