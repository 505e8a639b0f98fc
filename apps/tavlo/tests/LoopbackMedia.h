#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace tavlo::flow {

// An HTTP server on 127.0.0.1 for flows that need the network: it serves files (the demo's clips
// and pictures) and texts (playlists written by the test) under paths the test chooses, from its
// own thread, for the life of the object. Paths can be added while it runs.
class LoopbackMedia {
public:
    // Starts listening on a free port; throws std::runtime_error when it cannot.
    LoopbackMedia();
    ~LoopbackMedia();
    LoopbackMedia(const LoopbackMedia&) = delete;
    LoopbackMedia& operator=(const LoopbackMedia&) = delete;

    // The address of `path` ("/films/a.mp4") on this server.
    std::string Address(std::string_view path) const;
    void ServeFile(const std::string& path, const std::filesystem::path& file);
    void ServeText(const std::string& path, std::string text, std::string contentType);
    // How many requests `path` has had.
    std::size_t RequestsFor(const std::string& path) const;

private:
    struct Resource {
        std::string body;
        std::string contentType;
    };
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Resource> resources_;
    std::map<std::string, std::size_t> requests_;
};

} // namespace tavlo::flow
