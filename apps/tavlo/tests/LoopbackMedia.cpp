#include "LoopbackMedia.h"

#include <httplib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlo::flow {

namespace {

std::string ContentTypeOf(const std::filesystem::path& file)
{
    const auto extension = file.extension().string();
    if (extension == ".mp4")
        return "video/mp4";
    if (extension == ".ts")
        return "video/mp2t";
    if (extension == ".png")
        return "image/png";
    if (extension == ".m3u")
        return "audio/x-mpegurl";
    return "application/octet-stream";
}

} // namespace

LoopbackMedia::LoopbackMedia() : server_(std::make_unique<httplib::Server>())
{
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        ++requests_[request.path];
        const auto found = resources_.find(request.path);
        if (found == resources_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second.body, found->second.contentType);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the loopback media server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Bound already: connections wait in the backlog until the thread accepts them.
}

LoopbackMedia::~LoopbackMedia()
{
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string LoopbackMedia::Address(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackMedia::ServeFile(const std::string& path, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("the loopback media server cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ServeText(path, bytes.str(), ContentTypeOf(file));
}

void LoopbackMedia::ServeText(const std::string& path, std::string text, std::string contentType)
{
    std::lock_guard lock(mutex_);
    resources_[path] = Resource{std::move(text), std::move(contentType)};
}

std::size_t LoopbackMedia::RequestsFor(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

} // namespace tavlo::flow
