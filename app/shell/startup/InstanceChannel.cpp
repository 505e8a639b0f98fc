/*
 * Passes one line of text at a time between processes through a Unix stream socket. The
 * constructor binds the socket and starts a thread that runs Listen, which takes connections one
 * after another and gives each accepted line to the handler. Send is the other end: it connects,
 * writes the line with a newline and closes, which ends the reader's loop. The wake pipe exists
 * for the destructor, which uses it to end the thread before the descriptors are closed.
 */
#include "app/shell/startup/InstanceChannel.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavlo::shell {

namespace {

sockaddr_un AddressOf(const std::filesystem::path& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto text = socket.string();
    // The terminating null must fit as well: with Linux's 108-byte sun_path, 107 characters pass
    // and 108 throw.
    if (text.size() >= sizeof address.sun_path)
        throw std::runtime_error("the socket path " + text + " is too long");
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

std::runtime_error Failure(const std::string& what, const std::filesystem::path& path)
{
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

} // namespace

InstanceChannel::InstanceChannel(std::filesystem::path socket, Handler handler)
    : path_(std::move(socket)), handler_(std::move(handler))
{
    // Built before anything is touched, so a path that is too long throws with the old socket file
    // still in place.
    const auto address = AddressOf(path_);
    std::error_code ignored;
    // bind fails on a path that exists. A failed removal is ignored here because bind then reports
    // it.
    std::filesystem::remove(path_, ignored);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        throw Failure("cannot make the socket", path_);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0) {
        // Built before close, which could change the errno the message is made from.
        const auto error = Failure("cannot listen on", path_);
        ::close(listener_);
        throw error;
    }
    base::OwnerOnlyFiles::NarrowFile(path_);
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listener_);
        throw Failure("cannot make the wake pipe for", path_);
    }
    // Started last, because Listen reads listener_ and wake_ without a lock.
    thread_ = std::thread([this] { Listen(); });
}

InstanceChannel::~InstanceChannel()
{
    const char stop = 1;
    [[maybe_unused]] auto written = ::write(wake_[1], &stop, 1);
    // The byte in the pipe ends the wait in poll. Joining comes before closing so that the thread
    // never polls a closed descriptor; it also waits for a handler still running, so the handler
    // must not destroy this object.
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void InstanceChannel::Listen()
{
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the listener, so a stop wins over a connection that is waiting too.
        if (waits[1].revents)
            return;
        if (!(waits[0].revents & POLLIN))
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // A sender that stalls must not hold the listener.
        timeval limit{2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string line;
        char buffer[1024];
        bool tooLong = false;
        for (;;) {
            const auto n = ::read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, std::size_t(n));
            // Checked after each read, so at most 8192 + 1024 = 9216 bytes are ever held for one
            // connection.
            if (line.size() > kMaximumLine) {
                tooLong = true;
                break;
            }
        }
        ::close(connection);
        // Anything after the first newline is dropped, so one connection gives at most one call of
        // the handler.
        if (const auto end = line.find('\n'); end != std::string::npos)
            line.resize(end);
        if (!tooLong && !line.empty() && handler_)
            handler_(std::move(line));
    }
}

bool InstanceChannel::Send(const std::filesystem::path& socket, const std::string& line)
{
    sockaddr_un address;
    try {
        address = AddressOf(socket);
    } catch (const std::runtime_error&) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const std::string text = line + "\n";
    for (std::size_t at = 0; sent && at < text.size();) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the owner into an error return; without it SIGPIPE would end this process.
        const auto n = ::send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            sent = false;
        else
            at += std::size_t(n);
    }
    ::close(fd);
    // True means the socket took every byte, not that the handler has run.
    return sent;
}

} // namespace tavlo::shell
