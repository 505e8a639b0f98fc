#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::net::fake {

// One request as the fake received it. Header names are lower case.
struct RecordedRequest {
    std::string Method;
    std::string Path;
    std::map<std::string, std::string> Params;
    std::map<std::string, std::string> Headers;
    std::string Body;
    struct File {
        std::string Name;
        std::string FileName;
        std::string Content;
    };
    // Fields of a multipart/form-data body, by field name.
    std::map<std::string, File> FormFields;
};

// A canned answer that a route gives before its normal behaviour.
struct Answer {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
};

// The loopback stand-in of the system's REST service (docs/rest-api.md) plus routes under
// /test/ that misbehave on purpose. Listens on 127.0.0.1 on a free port from construction to
// destruction; thread-safe.
class FakeApiServer {
public:
    // Without keep-alive every answer closes its connection, so the server stops at once; with
    // it, connections are reused and stopping waits for idle ones to time out (seconds).
    enum class KeepAlive { Off, On };
    // The one playlist code the service accepts.
    static constexpr const char* kKnownCode = "24680";
    explicit FakeApiServer(KeepAlive keepAlive = KeepAlive::Off);
    ~FakeApiServer();
    FakeApiServer(const FakeApiServer&) = delete;
    FakeApiServer& operator=(const FakeApiServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>"
    std::string BaseAddress() const;
    // BaseAddress() + path
    std::string Url(const std::string& path) const;

    // The next requests to `path` get these answers, in order, before the route's own handling.
    void QueueAnswers(const std::string& path, std::vector<Answer> answers);
    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const;
    void ClearRequests();
    // Lets the stalling routes go on (the destructor does it too).
    void ReleaseStalls();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavlo::net::fake
