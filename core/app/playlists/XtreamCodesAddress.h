#pragma once

#include <string>

namespace tavlo::app {

// The playlist address of an Xtream Codes server account.
class XtreamCodesAddress {
public:
    // "<server>/get.php?username=<user>&password=<password>&type=m3u_plus&output=ts", the user
    // name and password percent-encoded so that any character reaches the server as typed. A
    // trailing '/' of the server address is dropped.
    static std::string Compose(const std::string& server, const std::string& userName,
                               const std::string& password);
};

} // namespace tavlo::app
