#pragma once

#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"

namespace tavlo::viewmodels {

// The form that adds the playlist of an Xtream Codes server account. Every change of server,
// user name or password rebuilds the record's address, with all three percent-encoded so that
// no input can change the address's query. The password is never logged or shown. Main thread
// only.
class AddPlaylistXtreamCodesViewModel : public AddPlaylistUrlViewModel {
public:
    using AddPlaylistUrlViewModel::AddPlaylistUrlViewModel;

    const std::string& ServerAddress() const { return serverAddress_; }
    void SetServerAddress(std::string value);
    const std::string& ServerUserName() const { return serverUserName_; }
    void SetServerUserName(std::string value);
    const std::string& ServerPassword() const { return serverPassword_; }
    void SetServerPassword(std::string value);

    std::string ComposeSourceAddress() const;

    const mvvm::PropertyRegistry& Properties() const override;

private:
    void UpdateAddress();

    std::string serverAddress_;
    std::string serverUserName_;
    std::string serverPassword_;
};

} // namespace tavlo::viewmodels
