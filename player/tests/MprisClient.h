#pragma once

#include "player/MprisService.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <future>
#include <string>
#include <string_view>

namespace tavlo::player::testing {

// What the desktop does with a player on the bus at `address`, each from a client connection of
// its own. The calls are made from a thread of their own, because the player runs its commands
// on the main thread, which the test drives until the answer is there.
class MprisClient {
public:
    static constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

    MprisClient(std::string address, std::string busName)
        : address_(std::move(address)), busName_(std::move(busName))
    {}

    // Calls a method of the player interface; answers the D-Bus error name, empty on success.
    // With `strayText`, the call carries that text as an argument no player method takes.
    std::future<std::string> Call(std::string method, std::string strayText = {}) const
    {
        // Copies: the call may outlive this client.
        return std::async(std::launch::async, [address = address_, busName = busName_,
                                               method = std::move(method),
                                               strayText = std::move(strayText)] {
            sd_bus* client = Connect(address);
            if (!client)
                return std::string("no connection");
            sd_bus_error error = SD_BUS_ERROR_NULL;
            sd_bus_message* reply = nullptr;
            if (strayText.empty())
                sd_bus_call_method(client, busName.c_str(), MprisService::kObjectPath,
                                   kPlayerInterface, method.c_str(), &error, &reply, "");
            else
                sd_bus_call_method(client, busName.c_str(), MprisService::kObjectPath,
                                   kPlayerInterface, method.c_str(), &error, &reply, "s",
                                   strayText.c_str());
            std::string name = error.name ? error.name : "";
            sd_bus_error_free(&error);
            sd_bus_message_unref(reply);
            sd_bus_flush_close_unref(client);
            return name;
        });
    }

    // A text property of the player's object; empty when it could not be read. The bus thread
    // answers properties, so this needs no main-thread turn.
    std::string TextProperty(const char* interface, const char* name) const
    {
        std::string value;
        if (sd_bus* client = Connect(address_)) {
            char* text = nullptr;
            if (sd_bus_get_property_string(client, busName_.c_str(), MprisService::kObjectPath,
                                           interface, name, nullptr, &text) >= 0)
                value = text;
            std::free(text);
            sd_bus_flush_close_unref(client);
        }
        return value;
    }

    // The player's PlaybackStatus; empty when it could not be read.
    std::string Status() const { return TextProperty(kPlayerInterface, "PlaybackStatus"); }

    // The xesam:title of the player's Metadata; empty when there is none.
    std::string Title() const
    {
        std::string title;
        sd_bus* client = Connect(address_);
        if (!client)
            return title;
        sd_bus_message* reply = nullptr;
        if (sd_bus_get_property(client, busName_.c_str(), MprisService::kObjectPath,
                                kPlayerInterface, "Metadata", nullptr, &reply, "a{sv}") >= 0 &&
            sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
            while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
                const char* key = nullptr;
                sd_bus_message_read(reply, "s", &key);
                const char* text = nullptr;
                if (std::string_view(key) == "xesam:title" &&
                    sd_bus_message_read(reply, "v", "s", &text) > 0)
                    title = text;
                else
                    sd_bus_message_skip(reply, "v");
                sd_bus_message_exit_container(reply);
            }
        }
        sd_bus_message_unref(reply);
        sd_bus_flush_close_unref(client);
        return title;
    }

private:
    static sd_bus* Connect(const std::string& address)
    {
        sd_bus* client = nullptr;
        sd_bus_new(&client);
        sd_bus_set_address(client, address.c_str());
        sd_bus_set_bus_client(client, 1);
        if (sd_bus_start(client) < 0) {
            sd_bus_unref(client);
            return nullptr;
        }
        return client;
    }

    std::string address_;
    std::string busName_;
};

} // namespace tavlo::player::testing
