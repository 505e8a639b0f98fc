/*
 * Plays a desktop notification server for a test, so the test can see what the application asked
 * to show and answer as the user would. The constructor opens the connection, registers the
 * handlers and takes the bus name; if a step fails, the connection is dropped and Ready() is
 * false. Incoming messages reach static handlers that get the object back through userdata and
 * record under mutex_, and the accessors return copies taken under the same lock. Click and Close
 * send their signals through Emit.
 */
#pragma once

#include "platform/device/SessionBusConnection.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::testing {

// A desktop notification server of the test's own on a private bus: it owns
// org.freedesktop.Notifications, answers Notify with a new id and keeps what it was asked to
// show; the test then makes it say what the user did (ActionInvoked, NotificationClosed) or send
// any other signal a server could. It also hears the launcher counts the application sends.
// Link libsystemd to use it.
class FakeNotificationServer {
public:
    static constexpr const char* kName = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    struct Shown {
        std::uint32_t Id = 0;
        std::string Application;
        std::string Icon;
        std::string Summary;
        std::string Body;
        std::vector<std::string> Actions;
        // The hints whose values are texts.
        std::map<std::string, std::string> Hints;
    };

    explicit FakeNotificationServer(const std::string& address)
    {
        int error = 0;
        connection_ = device::SessionBusConnection::Open(address, error);
        if (!connection_)
            return;
        // The name is requested last, so a client that sees it on the bus finds the object already
        // behind it. A step runs only while r is not negative, so the first error becomes the
        // result.
        const int result = connection_->Use([this](sd_bus* bus) {
            int r = sd_bus_add_object_vtable(bus, &objectSlot_, kPath, kName, Vtable(), this);
            if (r >= 0)
                r = sd_bus_match_signal(bus, &launcherSlot_, nullptr, nullptr,
                                        "com.canonical.Unity.LauncherEntry", "Update",
                                        &FakeNotificationServer::OnLauncherUpdate, this);
            if (r >= 0)
                r = sd_bus_request_name(bus, kName, 0);
            return r;
        });
        if (result < 0) {
            connection_.reset();
            return;
        }
        connection_->Start(nullptr);
    }
    ~FakeNotificationServer()
    {
        if (!connection_)
            return;
        // Both slots carry this object as userdata, so they are released while the connection
        // still exists; otherwise a late message could reach a handler of a destroyed object. The
        // unref returns null, which clears the fields.
        connection_->Use([this](sd_bus*) {
            objectSlot_ = sd_bus_slot_unref(objectSlot_);
            launcherSlot_ = sd_bus_slot_unref(launcherSlot_);
            return 0;
        });
        connection_.reset();
    }
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool Ready() const { return connection_ != nullptr; }

    std::vector<Shown> Notifications() const
    {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    // The last notification whose summary is `summary`.
    std::optional<Shown> Find(const std::string& summary) const
    {
        std::lock_guard lock(mutex_);
        // Searching from the back makes the newest win when several notifications share a summary.
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
            if (it->Summary == summary)
                return *it;
        return std::nullopt;
    }
    // The counts of the launcher-entry updates heard, in order.
    std::vector<std::int64_t> LauncherCounts() const
    {
        std::lock_guard lock(mutex_);
        return launcherCounts_;
    }

    // The user clicked the notification (its default action).
    void Click(std::uint32_t id)
    {
        Emit("ActionInvoked",
             [id](sd_bus_message* m) { return sd_bus_message_append(m, "us", id, "default"); });
    }
    // The notification closed for `reason` (1 expired, 2 dismissed by the user, 3 closed by a
    // call).
    void Close(std::uint32_t id, std::uint32_t reason)
    {
        Emit("NotificationClosed", [id, reason](sd_bus_message* m) {
            return sd_bus_message_append(m, "uu", id, reason);
        });
    }
    // Any signal of the server's interface, its arguments appended by `append`.
    void Emit(const char* member, const std::function<int(sd_bus_message*)>& append)
    {
        if (!connection_)
            return;
        // `append` runs between creating the signal and sending it, and a negative return from it
        // stops the send. The final code is dropped, so callers are not told of a failure.
        connection_->Use([&](sd_bus* bus) {
            sd_bus_message* signal = nullptr;
            int r = sd_bus_message_new_signal(bus, &signal, kPath, kName, member);
            if (r >= 0)
                r = append(signal);
            if (r >= 0)
                r = sd_bus_send(bus, signal, nullptr);
            // Reached on failure too: unref accepts null, and a successful send holds its own
            // reference.
            sd_bus_message_unref(signal);
            return r;
        });
    }

private:
    // Reads the arguments in signature order, since each read advances through the message. A
    // negative return becomes an error reply, and nothing is recorded.
    static int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<FakeNotificationServer*>(userdata);
        Shown shown;
        const char* application = nullptr;
        std::uint32_t replaces = 0;
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        // `replaces` is read only to move past it: a call that names an older id still gets a new
        // id and a new entry.
        int r = sd_bus_message_read(m, "susss", &application, &replaces, &icon, &summary, &body);
        if (r < 0)
            return r;
        shown.Application = application;
        shown.Icon = icon;
        shown.Summary = summary;
        shown.Body = body;
        char** actions = nullptr;
        r = sd_bus_message_read_strv(m, &actions);
        if (r < 0)
            return r;
        // Unlike the texts above, which belong to the message, this array and its strings are
        // owned by the caller, so each is freed once copied. An empty list can come back as null.
        for (char** action = actions; action && *action; ++action) {
            shown.Actions.emplace_back(*action);
            std::free(*action);
        }
        std::free(actions);
        r = sd_bus_message_enter_container(m, 'a', "{sv}");
        // Entering gives a positive value for an entry, 0 at the end of the array and a negative
        // code on error. The 0 leaves r good, so the array is closed below.
        while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
            const char* key = nullptr;
            r = sd_bus_message_read(m, "s", &key);
            const std::string name = key ? key : "";
            const char* contents = nullptr;
            if (r >= 0)
                r = sd_bus_message_peek_type(m, nullptr, &contents);
            // The type inside the variant decides: "s" is stored, while a byte hint, whose
            // contents are "y", is skipped whole so that its entry can be closed.
            if (r >= 0 && contents && std::string(contents) == "s") {
                const char* value = nullptr;
                r = sd_bus_message_read(m, "v", "s", &value);
                if (r >= 0)
                    shown.Hints[name] = value;
            } else if (r >= 0) {
                r = sd_bus_message_skip(m, "v");
            }
            if (r >= 0)
                r = sd_bus_message_exit_container(m);
        }
        if (r >= 0)
            r = sd_bus_message_exit_container(m);
        if (r < 0)
            return r;
        {
            std::lock_guard lock(self->mutex_);
            // Raised before use, so the first id is 1. The entry is stored before the reply goes
            // out, so a caller that has its answer already finds it in Notifications().
            shown.Id = ++self->lastId_;
            self->shown_.push_back(shown);
        }
        return sd_bus_reply_method_return(m, "u", shown.Id);
    }

    static int OnCapabilities(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "as", 2, "actions", "body");
    }

    // Records the "count" entries and skips the other properties. A signal that does not start
    // with a string and a dictionary is ignored without an error.
    static int OnLauncherUpdate(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<FakeNotificationServer*>(userdata);
        const char* application = nullptr;
        if (sd_bus_message_read(m, "s", &application) < 0 ||
            sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
            return 0;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            if (key && std::string(key) == "count") {
                std::int64_t count = 0;
                sd_bus_message_read(m, "v", "x", &count);
                std::lock_guard lock(self->mutex_);
                self->launcherCounts_.push_back(count);
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        return 0;
    }

    static const sd_bus_vtable* Vtable()
    {
        // Static because sd-bus keeps a pointer to the table, not a copy, so it must outlive the
        // slot. sd-bus checks a call against these signatures before it runs the handler.
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationServer::OnNotify, 0),
            SD_BUS_METHOD("GetCapabilities", "", "as", &FakeNotificationServer::OnCapabilities, 0),
            SD_BUS_SIGNAL("ActionInvoked", "us", 0),
            SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
            SD_BUS_VTABLE_END};
        return vtable;
    }

    std::unique_ptr<device::SessionBusConnection> connection_;
    sd_bus_slot* objectSlot_ = nullptr;
    sd_bus_slot* launcherSlot_ = nullptr;
    // Guards shown_, launcherCounts_ and lastId_.
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<std::int64_t> launcherCounts_;
    std::uint32_t lastId_ = 0;
};

} // namespace tavlo::testing
