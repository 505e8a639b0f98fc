#pragma once

#include "testing/Waiting.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavlo::device::testing {

// A loopback server with one body at "/file". It can hold the first answer after a number of
// bytes until released (a transfer cut off in the middle), and can honour Range requests or
// ignore them. "/missing" answers 404; "/live" streams numbered 12-byte chunks (holding after
// a number of chunks when told) until the client goes or a set end.
class TransferTestServer {
public:
    enum class Ranges { Honoured, Ignored };

    explicit TransferTestServer(std::string body, Ranges ranges = Ranges::Honoured)
        : body_(std::move(body)), ranges_(ranges)
    {
        server_.Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        server_.Get("/live", [this](const httplib::Request&, httplib::Response& response) {
            ServeLive(response);
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such file", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would never end.
        const auto until = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
        while (!server_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    ~TransferTestServer()
    {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Address(const std::string& path = "/file") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& Body() const { return body_; }

    // The next answer sends `count` bytes ("/file") or chunks ("/live"), then waits for Release.
    void HoldAfter(std::size_t count)
    {
        std::lock_guard lock(mutex_);
        holdAfter_ = count;
        released_ = false;
    }
    void Release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // "/live" ends cleanly after this many chunks (0: never).
    void EndLiveAfter(int chunks) { liveEnd_ = chunks; }
    // The n-th chunk of "/live": 12 bytes.
    static std::string LiveChunk(int n)
    {
        auto text = std::to_string(n);
        return "chunk " + std::string(5 - std::min<std::size_t>(5, text.size()), '0') + text + "\n";
    }

    std::vector<std::string> RangeHeaders() const
    {
        std::lock_guard lock(mutex_);
        return rangeHeaders_;
    }
    int Requests() const { return requests_.load(); }

private:
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        ++requests_;
        std::size_t hold = 0;
        {
            std::lock_guard lock(mutex_);
            rangeHeaders_.push_back(request.get_header_value("Range"));
            hold = holdAfter_;
            holdAfter_ = 0;
        }
        auto provider = [this, hold](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body_.size()) {
                sink.done();
                return true;
            }
            if (hold > 0 && offset >= hold) {
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, tavlo::testing::kHangGuard, [this] { return released_; });
                return false;
            }
            auto end = std::min(body_.size(), offset + 1024);
            if (hold > 0)
                end = std::min(end, hold);
            sink.write(body_.data() + offset, end - offset);
            return true;
        };
        if (ranges_ == Ranges::Honoured) {
            // The library answers a Range request with 206 and the asked part itself.
            response.set_content_provider(
                body_.size(), "application/octet-stream",
                [provider](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provider(offset, sink);
                });
        } else {
            response.status = 200;
            response.set_header("Content-Length", std::to_string(body_.size()));
            response.set_content_provider("application/octet-stream", provider);
        }
    }

    void ServeLive(httplib::Response& response)
    {
        ++requests_;
        std::size_t hold = 0;
        {
            std::lock_guard lock(mutex_);
            hold = holdAfter_;
            holdAfter_ = 0;
        }
        response.set_chunked_content_provider(
            "video/mp2t", [this, hold, next = 0](std::size_t, httplib::DataSink& sink) mutable {
                if (liveEnd_ > 0 && next >= liveEnd_) {
                    sink.done();
                    return true;
                }
                if (hold > 0 && static_cast<std::size_t>(next) == hold) {
                    std::unique_lock lock(mutex_);
                    changed_.wait_for(lock, tavlo::testing::kHangGuard,
                                      [this] { return released_; });
                }
                const auto chunk = LiveChunk(next++);
                return sink.write(chunk.data(), chunk.size());
            });
    }

    httplib::Server server_;
    std::string body_;
    Ranges ranges_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t holdAfter_ = 0;
    bool released_ = true;
    std::vector<std::string> rangeHeaders_;
    std::atomic<int> requests_{0};
    std::atomic<int> liveEnd_{0};
};

inline std::string MakeBody(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return body;
}

} // namespace tavlo::device::testing
