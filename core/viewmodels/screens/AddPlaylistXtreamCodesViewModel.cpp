#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"

#include "core/app/playlists/XtreamCodesAddress.h"
#include "core/viewmodels/screens/AddressCheck.h"
#include "platform/base/AsciiText.h"

namespace tavlo::viewmodels {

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
    return app::XtreamCodesAddress::Compose(
        AddressCheck::EncodeServerAddress(base::TrimAsciiSpace(serverAddress_)), serverUserName_,
        serverPassword_);
}

void AddPlaylistXtreamCodesViewModel::UpdateAddress()
{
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
