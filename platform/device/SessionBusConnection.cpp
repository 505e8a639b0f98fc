/*
 * Opens an sd-bus connection and serves it from one thread that alternates between processing
 * messages under the lock and sleeping in poll without it. An eventfd polled beside the bus socket
 * ends that sleep when another thread has queued work or the connection is being destroyed. Open
 * comes first, then Start; the destructor stops and joins the thread before it closes anything the
 * thread uses.
 */
#include "platform/device/SessionBusConnection.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace tavlo::device {

std::unique_ptr<SessionBusConnection> SessionBusConnection::Open(const std::string& address,
                                                                 int& error)
{
    int result = 0;
    sd_bus* bus = OpenBare(address, result);
    // Made only after the bus opened, so a failed open leaves no descriptor to close. A bus that
    // is non-null at the error branch below therefore means that eventfd failed.
    const int wakeFd = result >= 0 ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (result >= 0 && wakeFd < 0)
        result = -errno;
    if (result < 0) {
        if (bus)
            sd_bus_unref(bus);
        error = -result;
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<SessionBusConnection>(new SessionBusConnection(bus, wakeFd));
}

sd_bus* SessionBusConnection::OpenBare(const std::string& address, int& result)
{
    sd_bus* bus = nullptr;
    if (address.empty()) {
        result = sd_bus_open_user(&bus);
    } else {
        // The address and the client role must be set before the start. As a bus client the
        // connection says Hello to the bus daemon, which a bare peer connection would not do.
        result = sd_bus_new(&bus);
        if (result >= 0)
            result = sd_bus_set_address(bus, address.c_str());
        if (result >= 0)
            result = sd_bus_set_bus_client(bus, 1);
        if (result >= 0)
            result = sd_bus_start(bus);
    }
    if (result < 0 && bus)
        bus = sd_bus_flush_close_unref(bus);
    return result < 0 ? nullptr : bus;
}

SessionBusConnection::SessionBusConnection(sd_bus* bus, int wakeFd) : bus_(bus), wakeFd_(wakeFd)
{}

SessionBusConnection::~SessionBusConnection()
{
    // Set before the wake, so that the thread finds it true when poll returns. The join means this
    // must not run on the bus thread, for example in a handler.
    stopping_ = true;
    Wake();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    if (bus_)
        bus_ = sd_bus_flush_close_unref(bus_);
    ::close(wakeFd_);
}

void SessionBusConnection::Start(std::shared_ptr<base::ILogger> logger)
{
    if (!thread_.joinable())
        thread_ = std::thread([this, logger = std::move(logger)] { Loop(logger); });
}

void SessionBusConnection::Wake() const
{
    const std::uint64_t one = 1;
    // The eventfd keeps a count, so a wake sent before the thread reaches poll is not lost, and
    // several wakes merge into one.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void SessionBusConnection::Loop(const std::shared_ptr<base::ILogger>& logger)
{
    while (!stopping_) {
        pollfd fds[2] = {};
        int timeoutMs = -1;
        {
            std::lock_guard lock(mutex_);
            int processed = 0;
            // One call handles at most one step and answers above zero while there may be more, so
            // it repeats until the queue is drained.
            do {
                processed = sd_bus_process(bus_, nullptr);
            } while (processed > 0 && !stopping_);
            if (processed < 0) {
                if (logger)
                    logger->Warning("The session bus connection failed ({})", -processed);
                return;
            }
            fds[0].fd = sd_bus_get_fd(bus_);
            fds[0].events = short(sd_bus_get_events(bus_));
            std::uint64_t until = 0;
            // sd-bus gives an absolute monotonic time in microseconds, with UINT64_MAX for no
            // deadline, which leaves the timeout at -1 (wait without limit). The rest is rounded
            // up: 1500 us left gives 2 ms. Rounding down would turn the last fraction of a
            // millisecond into 0 and make the loop spin.
            if (sd_bus_get_timeout(bus_, &until) >= 0 && until != UINT64_MAX) {
                timespec now{};
                ::clock_gettime(CLOCK_MONOTONIC, &now);
                const auto nowUs = std::uint64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
                timeoutMs = until > nowUs ? int((until - nowUs + 999) / 1000) : 0;
            }
        }
        fds[1].fd = wakeFd_;
        fds[1].events = POLLIN;
        ::poll(fds, 2, timeoutMs);
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading resets the count to zero; otherwise poll would return at once in every later
            // round.
            [[maybe_unused]] const auto got = ::read(wakeFd_, &count, sizeof count);
        }
    }
}

} // namespace tavlo::device
