/*
 * Runs a small HTTP server on its own thread that draws PNG posters on request, for tests that
 * load pictures over a real connection. The constructor returns once the server is listening, so
 * Address can be used at once. Handlers run on the server's threads and share the flags and the
 * request counts with the test under one mutex.
 */
#pragma once

#include "platform/render/PngBytes.h"

#include <cairo.h>
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tavlo::channels::testdoubles {

// A square PNG of `side` pixels in one colour.
inline std::string PosterPng(int side)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.8, 0.3, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The surface is encoded before it is destroyed; the drawing context is already gone, so no
    // drawing is pending.
    const auto bytes = render::PngBytes(surface);
    cairo_surface_destroy(surface);
    return std::string(bytes.begin(), bytes.end());
}

// Serves posters on 127.0.0.1: /held.png only once released, /quick.png (16 pixels) at once,
// /posters/<anything>.png (12 pixels) at once, counting the requests of each path.
class PosterServer {
public:
    PosterServer()
    {
        server_.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            heldStarted_ = true;
            // The wait gives up the mutex, so HeldStarted and Release can get in. After a release
            // the condition stays true, and later requests pass straight through.
            changed_.wait(lock, [this] { return released_; });
            res.set_content(PosterPng(8), "image/png");
        });
        server_.Get("/quick.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PosterPng(16), "image/png");
        });
        server_.Get(R"(/posters/[^/]+\.png)",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        {
                            // The lock covers the count alone; drawing the picture happens outside
                            // it, so parallel requests do not queue for each other.
                            std::lock_guard lock(mutex_);
                            ++requests_[req.path];
                        }
                        res.set_content(PosterPng(12), "image/png");
                    });
        // One request per connection, so no idle connection keeps a server thread busy.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. Binding comes before the thread starts, so port_ is set
        // once and Address can read it without the lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~PosterServer()
    {
        // A handler may still be waiting in /held.png; without this release its thread would not
        // end and the join below would hang.
        Release();
        server_.stop();
        thread_.join();
    }
    // The handlers hold this object's address, so it must not be copied.
    PosterServer(const PosterServer&) = delete;
    PosterServer& operator=(const PosterServer&) = delete;

    std::string Address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool HeldStarted()
    {
        std::lock_guard lock(mutex_);
        return heldStarted_;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // The /posters/ paths asked for so far, with their request counts.
    std::map<std::string, int> PosterRequests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool heldStarted_ = false, released_ = false;
    std::map<std::string, int> requests_;
};

} // namespace tavlo::channels::testdoubles
