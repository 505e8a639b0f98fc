#pragma once

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavlo::testing {

// The desktop's file chooser portal, as small as a test needs: it owns
// org.freedesktop.portal.Desktop on the bus at `address`, takes FileChooser.OpenFile calls and
// answers each at once with the Response signal of the request's handle (the handle_token
// scheme) carrying the answer set last. It serves the bus on a thread of its own.
class FakeFilePortal {
public:
    // What the Response's results hold besides the code.
    enum class Results { Uris, NoUris, UrisNotAList };
    struct Answer {
        std::uint32_t code = 0;
        Results results = Results::Uris;
        std::vector<std::string> uris;
    };
    // What an OpenFile call brought.
    struct Call {
        std::string title;
        std::string token;
        bool multiple = false;
        // The patterns of the first filter.
        std::vector<std::string> patterns;
    };

    explicit FakeFilePortal(const std::string& address)
    {
        if (address.empty() || sd_bus_new(&bus_) < 0)
            return;
        if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
            sd_bus_start(bus_) < 0 ||
            sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.portal.FileChooser", kVtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.portal.Desktop", 0) < 0) {
            bus_ = sd_bus_flush_close_unref(bus_);
            return;
        }
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeFilePortal()
    {
        stopping_ = true;
        if (wakeFd_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        }
        if (thread_.joinable())
            thread_.join();
        sd_bus_slot_unref(slot_);
        if (bus_)
            sd_bus_flush_close_unref(bus_);
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
    }
    FakeFilePortal(const FakeFilePortal&) = delete;
    FakeFilePortal& operator=(const FakeFilePortal&) = delete;

    bool Running() const { return bus_ != nullptr; }
    void SetAnswer(Answer answer)
    {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    std::vector<Call> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    static int OnOpenFile(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto* self = static_cast<FakeFilePortal*>(userdata);
        Call call;
        const char* parent = nullptr;
        const char* title = nullptr;
        if (sd_bus_message_read(message, "ss", &parent, &title) < 0)
            return -EINVAL;
        call.title = title;
        sd_bus_message_enter_container(message, 'a', "{sv}");
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* key = nullptr;
            sd_bus_message_read(message, "s", &key);
            const std::string name = key;
            if (name == "handle_token") {
                const char* token = nullptr;
                sd_bus_message_read(message, "v", "s", &token);
                call.token = token;
            } else if (name == "multiple") {
                int multiple = 0;
                sd_bus_message_read(message, "v", "b", &multiple);
                call.multiple = multiple;
            } else if (name == "filters") {
                sd_bus_message_enter_container(message, 'v', "a(sa(us))");
                sd_bus_message_enter_container(message, 'a', "(sa(us))");
                if (sd_bus_message_enter_container(message, 'r', "sa(us)") > 0) {
                    const char* filterName = nullptr;
                    sd_bus_message_read(message, "s", &filterName);
                    sd_bus_message_enter_container(message, 'a', "(us)");
                    std::uint32_t kind = 0;
                    const char* pattern = nullptr;
                    while (sd_bus_message_read(message, "(us)", &kind, &pattern) > 0)
                        call.patterns.emplace_back(pattern);
                    sd_bus_message_exit_container(message);
                    sd_bus_message_exit_container(message);
                }
                while (sd_bus_message_skip(message, "(sa(us))") > 0) {
                }
                sd_bus_message_exit_container(message);
                sd_bus_message_exit_container(message);
            } else {
                sd_bus_message_skip(message, "v");
            }
            sd_bus_message_exit_container(message);
        }
        std::string sender = sd_bus_message_get_sender(message) + 1;
        for (auto& c : sender)
            if (c == '.')
                c = '_';
        const auto handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.token;
        Answer answer;
        {
            std::lock_guard lock(self->mutex_);
            self->calls_.push_back(call);
            answer = self->answer_;
        }
        int r = sd_bus_reply_method_return(message, "o", handle.c_str());
        if (r < 0)
            return r;
        sd_bus_message* signal = nullptr;
        r = sd_bus_message_new_signal(sd_bus_message_get_bus(message), &signal, handle.c_str(),
                                      "org.freedesktop.portal.Request", "Response");
        if (r >= 0)
            r = sd_bus_message_append(signal, "u", answer.code);
        if (r >= 0)
            r = sd_bus_message_open_container(signal, 'a', "{sv}");
        if (r >= 0 && answer.results == Results::Uris) {
            sd_bus_message_open_container(signal, 'e', "sv");
            sd_bus_message_append(signal, "s", "uris");
            sd_bus_message_open_container(signal, 'v', "as");
            sd_bus_message_open_container(signal, 'a', "s");
            for (const auto& uri : answer.uris)
                sd_bus_message_append(signal, "s", uri.c_str());
            sd_bus_message_close_container(signal);
            sd_bus_message_close_container(signal);
            r = sd_bus_message_close_container(signal);
        } else if (r >= 0 && answer.results == Results::UrisNotAList) {
            r = sd_bus_message_append(signal, "{sv}", "uris", "s",
                                      answer.uris.empty() ? "" : answer.uris.front().c_str());
        }
        if (r >= 0)
            r = sd_bus_message_close_container(signal);
        if (r >= 0)
            r = sd_bus_send(nullptr, signal, nullptr);
        sd_bus_message_unref(signal);
        return r < 0 ? r : 1;
    }

    void Serve()
    {
        while (!stopping_) {
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            pollfd fds[2] = {};
            fds[0].fd = sd_bus_get_fd(bus_);
            fds[0].events = short(sd_bus_get_events(bus_));
            fds[1].fd = wakeFd_;
            fds[1].events = POLLIN;
            ::poll(fds, 2, -1);
        }
    }

    static inline const sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", OnOpenFile, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};

    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    Answer answer_;
    std::vector<Call> calls_;
};

} // namespace tavlo::testing
