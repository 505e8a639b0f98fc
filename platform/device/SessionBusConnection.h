#pragma once

#include "platform/base/Logger.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sd_bus;

namespace tavlo::device {

// One connection to a session bus, served on a thread of its own. sd-bus objects are not
// thread-safe, so every use from outside goes through Use(), under the connection's lock, and
// wakes the thread so that what it queued is sent at once. Handlers run on the bus thread inside
// sd_bus_process, with the lock held: they use the message's bus directly and never call Use().
class SessionBusConnection {
public:
    // The bus at `address`, or the user's session bus when it is empty. Null when there is no
    // bus to connect to; `error` then holds the (positive) errno.
    static std::unique_ptr<SessionBusConnection> Open(const std::string& address, int& error);
    // A bare, started connection to the bus at `address` (the user's session bus when empty), for
    // a caller that serves it itself; null with the (negative) sd-bus result in `result`.
    static sd_bus* OpenBare(const std::string& address, int& result);
    // Stops the thread, then flushes and closes the connection.
    ~SessionBusConnection();
    SessionBusConnection(const SessionBusConnection&) = delete;
    SessionBusConnection& operator=(const SessionBusConnection&) = delete;

    // Starts serving the connection; from then on its handlers run on the bus thread. A failing
    // connection ends the thread with one warning in `logger`.
    void Start(std::shared_ptr<base::ILogger> logger);

    template <typename F> decltype(auto) Use(F&& use)
    {
        // Declared before the lock, so the thread is woken after the lock is released.
        WakeOnExit wake{*this};
        std::lock_guard lock(mutex_);
        return use(bus_);
    }

private:
    explicit SessionBusConnection(sd_bus* bus, int wakeFd);
    void Wake() const;
    void Loop(const std::shared_ptr<base::ILogger>& logger);

    struct WakeOnExit {
        SessionBusConnection& connection;
        ~WakeOnExit() { connection.Wake(); }
    };

    std::mutex mutex_;
    sd_bus* bus_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace tavlo::device
