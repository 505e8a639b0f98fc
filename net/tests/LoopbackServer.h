/*
 * Serves HTTP on a background thread so that client code can be tested over a real socket. Routes
 * registered through Post and Get record each matching request before running the test's handler,
 * Start binds the port and begins serving, and Requests hands back a copy of the record. A mutex
 * guards that record, because handlers run on server threads while the test reads it.
 */
#pragma once

#include "testing/Waiting.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavlo::net::testing {

// One request as a loopback server saw it.
struct SeenRequest {
    std::string Method;
    std::string Path;
    std::string Authorization;
    std::string Body;
    // Names of the uploaded files of a multipart body, in order, with their contents.
    std::vector<std::pair<std::string, std::string>> Files;
};

// An HTTP server on 127.0.0.1 and a free port for the life of the object; routes are added
// before Start. Records every request.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // One request per connection, so no idle connection keeps a server thread waiting when the
    // destructor stops the server.
    LoopbackServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackServer()
    {
        // Stopping makes the listening call return, which lets the join end. The thread isn't
        // joinable if Start was not called.
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    void Post(const std::string& pattern, Handler handler)
    {
        server_.Post(pattern, [this, handler](const httplib::Request& req, httplib::Response& res) {
            // Recorded first, so a client that has its answer can rely on the request being in the
            // list.
            Record(req);
            handler(req, res);
        });
    }

    void Get(const std::string& pattern, Handler handler)
    {
        server_.Get(pattern, [this, handler](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            handler(req, res);
        });
    }

    void Start()
    {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("the loopback server could not bind to 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
        // Waits until the server accepts requests, but no longer than the guard time.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    // Usable only after Start, since the port is 0 until then.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<SeenRequest> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Record(const httplib::Request& req)
    {
        SeenRequest seen{req.method, req.path, req.get_header_value("Authorization"), req.body, {}};
        for (const auto& [name, file] : req.files)
            seen.Files.emplace_back(file.filename, file.content);
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(seen));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> requests_;
};

} // namespace tavlo::net::testing
