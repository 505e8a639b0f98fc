#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tavlo::shell {

// How a second Tavlo hands an address to the one that owns the data folder: the owner listens on
// a local socket in its data folder (readable by its user only) and receives one line per
// connection; the second process sends its line and quits. Lines longer than kMaximumLine are
// refused. The handler runs on the listener's thread; post to the main thread from it.
class InstanceChannel {
public:
    static constexpr const char* kSocketName = "tavlo.socket";
    static constexpr std::size_t kMaximumLine = 8192;

    using Handler = std::function<void(std::string line)>;

    // Listens at `socket` (an old socket file there is replaced: the data folder's lock says
    // no other owner runs). Throws std::runtime_error naming the path when it cannot.
    InstanceChannel(std::filesystem::path socket, Handler handler);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Sends `line` to the owner listening at `socket`; answers whether it was delivered.
    static bool Send(const std::filesystem::path& socket, const std::string& line);

private:
    void Listen();

    std::filesystem::path path_;
    Handler handler_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace tavlo::shell
