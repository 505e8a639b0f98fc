/*
 * Answers one D-Bus method from a background thread while the test thread sets the answers and
 * reads back the calls. The constructor prepares the bus and then starts Serve, which dispatches
 * each request to OnOpenFile; that records a Call, replies with the handle and, unless holding,
 * signals the Response. The answer and the hold flag are read as the request arrives, so they must
 * be set before it. busMutex_ guards the connection and mutex_ the data shared between the
 * threads.
 */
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
// scheme) carrying the answer set last; while held, only when SendHeldAnswer is called. It
// serves the bus on a thread of its own.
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
        // The request's object path, where its Response is signalled.
        std::string handle;
        bool multiple = false;
        // The patterns of the first filter.
        std::vector<std::string> patterns;
    };

    explicit FakeFilePortal(const std::string& address)
    {
        if (address.empty() || sd_bus_new(&bus_) < 0)
            return;
        // Any failure leaves bus_ null and no thread started, which Running() reports. The object
        // is exported before the name is claimed, so a client that can see the name also finds the
        // method. With flags of 0 the claim fails if another connection owns the name.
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
        // Set before Wake, so that Serve sees it once poll returns. The join comes before the bus
        // is released, since Serve uses bus_ until it ends.
        stopping_ = true;
        if (wakeFd_ >= 0)
            Wake();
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
    // Held, a call is answered only by SendHeldAnswer.
    void SetHolding(bool holding)
    {
        std::lock_guard lock(mutex_);
        holding_ = holding;
    }
    // Answers the last call with the answer set last.
    void SendHeldAnswer()
    {
        // Taken before mutex_, the same order as in OnOpenFile, which runs inside sd_bus_process
        // with busMutex_ held; the reverse order could deadlock.
        std::lock_guard busLock(busMutex_);
        Answer answer;
        std::string handle;
        {
            std::lock_guard lock(mutex_);
            answer = answer_;
            handle = calls_.empty() ? std::string() : calls_.back().handle;
        }
        if (!handle.empty())
            SendResponse(bus_, handle, answer);
        sd_bus_flush(bus_);
        // Serve may be sleeping on events it computed before this send, so it is woken to compute
        // them again.
        Wake();
    }

private:
    // The body is two strings and a dictionary of options, read strictly in order. Each branch has
    // to consume its whole value, because a container can be exited only at its end.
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
                // Only the first filter is kept: one holding (0, *.mkv) and (0, *.mp4) gives the
                // patterns *.mkv and *.mp4. The kind is read to get past it, not stored.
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
                // The remaining filters are skipped to reach the end of the array.
                while (sd_bus_message_skip(message, "(sa(us))") > 0) {
                }
                sd_bus_message_exit_container(message);
                sd_bus_message_exit_container(message);
            } else {
                sd_bus_message_skip(message, "v");
            }
            sd_bus_message_exit_container(message);
        }
        // The caller can work out the same path beforehand: sender :1.42 with token t7 gives a
        // handle ending in /request/1_42/t7. The colon is dropped and dots become underscores, as
        // an object path allows neither.
        std::string sender = sd_bus_message_get_sender(message) + 1;
        for (auto& c : sender)
            if (c == '.')
                c = '_';
        call.handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.token;
        Answer answer;
        bool holding = false;
        {
            std::lock_guard lock(self->mutex_);
            self->calls_.push_back(call);
            answer = self->answer_;
            holding = self->holding_;
        }
        // The reply goes out before the Response on the same connection, so the caller gets its
        // handle first. A positive return tells sd-bus the call is handled; a negative one makes
        // it reply with an error.
        const int r = sd_bus_reply_method_return(message, "o", call.handle.c_str());
        if (r < 0 || holding)
            return r < 0 ? r : 1;
        return SendResponse(sd_bus_message_get_bus(message), call.handle, answer);
    }

    // Needs busMutex_ held, which Serve does for OnOpenFile. Once a guarded step fails, r stays
    // negative and the later ones are skipped, down to the unref, which accepts null.
    static int SendResponse(sd_bus* bus, const std::string& handle, const Answer& answer)
    {
        sd_bus_message* signal = nullptr;
        int r = sd_bus_message_new_signal(bus, &signal, handle.c_str(),
                                          "org.freedesktop.portal.Request", "Response");
        if (r >= 0)
            r = sd_bus_message_append(signal, "u", answer.code);
        if (r >= 0)
            r = sd_bus_message_open_container(signal, 'a', "{sv}");
        // Containers open from the outside in (entry, variant, array) and close in reverse. An
        // empty list still sends the uris key with an empty array, whereas NoUris sends no key.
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
            r = sd_bus_send(bus, signal, nullptr);
        sd_bus_message_unref(signal);
        return r < 0 ? r : 1;
    }

    void Wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }

    void Serve()
    {
        while (!stopping_) {
            pollfd fds[2] = {};
            {
                std::lock_guard lock(busMutex_);
                // Repeats until nothing is left to process, as messages already read from the
                // socket would not make poll return.
                while (sd_bus_process(bus_, nullptr) > 0) {
                }
                fds[0].fd = sd_bus_get_fd(bus_);
                fds[0].events = short(sd_bus_get_events(bus_));
            }
            // The lock is released by now: poll waits without a limit, and holding it would block
            // SendHeldAnswer.
            fds[1].fd = wakeFd_;
            fds[1].events = POLLIN;
            ::poll(fds, 2, -1);
            if (fds[1].revents & POLLIN) {
                // Reading resets the counter to zero; left unread, it would make every later poll
                // return at once.
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wakeFd_, &count, sizeof count);
            }
        }
    }

    // Static because sd-bus keeps using the table for as long as the object is registered.
    static inline const sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", OnOpenFile, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};

    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Every use of the bus, which is not thread-safe.
    std::mutex busMutex_;
    // Guards the three fields below, and is mutable so that the const Calls can lock it.
    mutable std::mutex mutex_;
    bool holding_ = false;
    Answer answer_;
    std::vector<Call> calls_;
};

} // namespace tavlo::testing
