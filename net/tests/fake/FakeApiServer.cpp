/*
 * Runs an httplib server on a loopback port in its own thread and answers with fixed replies or
 * replies built from the request. Each route goes through Wrap, so Intercept first records the
 * request and, when an answer is queued for that path, sends it in place of the route's handler.
 * The recorded requests, queued answers, upload counter and stall flag are shared by server
 * threads and the test's thread under one mutex. Construction registers the routes, binds, then
 * starts listening; destruction releases stalled handlers before it stops the server and joins the
 * thread.
 */
#include "net/tests/fake/FakeApiServer.h"
#include "testing/Waiting.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tavlo::net::fake {

namespace {
constexpr const char* kApi = "/api/v1";

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Byte i is 'a' + i % 26, so the expected value at an offset can be computed without keeping the
// data: byte 27 is 'b'.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// One shape serves profiles, items, schedule rows and playlists. Several routes put a request
// value into `group`, which lets a test see that the parameter arrived.
nlohmann::json Entry(const std::string& id, const std::string& name, const std::string& address,
                     const std::string& group)
{
    return {{"id", id}, {"name", name}, {"address", address}, {"group", group}};
}

void Json(httplib::Response& res, const nlohmann::json& body, int status = 200)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& code, const std::string& message)
{
    Json(res, {{"code", code}, {"message", message}}, status);
}
} // namespace

struct FakeApiServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Mutable so that the const readers Requests and RequestsTo can lock it.
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    // Keyed by path alone, without method or query: a GET and a POST to the items route take
    // answers from the same queue.
    std::map<std::string, std::deque<Answer>> answers;
    std::condition_variable released;
    // Set once and not cleared again, so a stall that begins after the release returns at once.
    bool stallsReleased = false;
    // Shared by both upload routes, so their ids form one sequence.
    int uploads = 0;

    // Records the request and answers from the queue when one is waiting; true when answered.
    bool Intercept(const httplib::Request& req, httplib::Response& res)
    {
        RecordedRequest recorded;
        recorded.Method = req.method;
        recorded.Path = req.path;
        // A parameter may be repeated in a request; each assignment overwrites the one before, so
        // one value per name is kept. The same holds for headers and form fields.
        for (const auto& [name, value] : req.params)
            recorded.Params[name] = value;
        for (const auto& [name, value] : req.headers)
            recorded.Headers[Lower(name)] = value;
        recorded.Body = req.body;
        for (const auto& [name, file] : req.files)
            recorded.FormFields[name] =
                RecordedRequest::File{file.name, file.filename, file.content};
        // The copies above are made before the lock is taken. Recording and taking an answer then
        // happen in one step, so concurrent requests cannot get the same queued answer.
        std::lock_guard lock(mutex);
        requests.push_back(std::move(recorded));
        auto queued = answers.find(req.path);
        // A used-up queue stays in the map as an empty deque, so both cases mean that the route
        // answers itself.
        if (queued == answers.end() || queued->second.empty())
            return false;
        // Copied out first, because pop_front destroys the element.
        const auto answer = queued->second.front();
        queued->second.pop_front();
        res.status = answer.Status;
        res.set_content(answer.Body, answer.ContentType.c_str());
        return true;
    }

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Intercept has given the mutex back before the handler runs, so handlers such as the upload
    // one may lock it themselves. The captured `this` stays valid because the server that holds
    // the routes is a member of the same Impl.
    Handler Wrap(Handler handler)
    {
        return [this, handler = std::move(handler)](const httplib::Request& req,
                                                    httplib::Response& res) {
            if (!Intercept(req, res))
                handler(req, res);
        };
    }

    // Waits until released, at most `limit`, so that a forgotten release never hangs a run.
    void Stall(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex);
        // The wait gives up the mutex while it sleeps, so other requests are still recorded
        // meanwhile. The predicate covers a release that came before the wait as well as spurious
        // wake-ups.
        released.wait_for(lock, limit, [this] { return stallsReleased; });
    }

    void AddApiRoutes();
    void AddTestRoutes();
};

// Replies repeat request values so that tests can check what was sent. Reserved values such as
// "missing", "empty" and "none" choose the error or no-data replies.
void FakeApiServer::Impl::AddApiRoutes()
{
    const std::string api = kApi;
    server.Get(api + "/profile", Wrap([](const auto&, auto& res) {
                   Json(res, Entry("user-1", "Test User", "user@example.test", "premium"));
               }));
    auto upload = [this](const httplib::Request& req, httplib::Response& res) {
        // Checked before the counter moves, so a refused upload uses up no id.
        if (!req.has_file("file"))
            return Error(res, 400, "missing_file", "a part named \"file\" is required");
        // Uploads may run on several server threads at once; the lock keeps the ids distinct. The
        // first is "upload-1", the second "upload-2".
        std::lock_guard lock(mutex);
        Json(res, {{"id", "upload-" + std::to_string(++uploads)}});
    };
    server.Post(api + "/uploads", Wrap(upload));
    server.Post(api + "/items", Wrap(upload));
    server.Get(api + "/items", Wrap([](const httplib::Request& req, httplib::Response& res) {
                   // An absent parameter reads as an empty string, so leaving out the id and
                   // sending it empty both end in 404.
                   const auto id = req.get_param_value("id");
                   if (id.empty() || id == "missing")
                       return Error(res, 404, "not_found", "no item \"" + id + "\"");
                   Json(res, Entry(id, "Item " + id, "http://media.example.test/" + id,
                                   req.get_param_value("lang")));
               }));
    server.Post(api + "/schedule", Wrap([](const httplib::Request& req, httplib::Response& res) {
                    // With exceptions turned off, malformed JSON gives a discarded value. That is
                    // not an object, so the check below answers 400 instead of throwing.
                    const auto body = nlohmann::json::parse(req.body, nullptr, false);
                    if (!body.is_object() || !body.contains("text"))
                        return Error(res, 400, "bad_body", "a schedule query needs a text");
                    const auto channel = body["text"].get<std::string>();
                    // Sends the JSON literal null with status 200, which a client must tell apart
                    // from an empty array.
                    if (channel == "empty")
                        return Json(res, nullptr);
                    // For the text "one" the groups are "one-a", "one-b" and "one-a": the first
                    // and third rows share a group without being neighbours.
                    Json(res, nlohmann::json::array({Entry("p1", "News", "", channel + "-a"),
                                                     Entry("p2", "Film", "", channel + "-b"),
                                                     Entry("p3", "Sport", "", channel + "-a")}));
                }));
    // POST and PUT share this handler and get the same empty object; the recorded method tells
    // them apart.
    auto report = [](const httplib::Request& req, httplib::Response& res) {
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("date"))
            return Error(res, 400, "bad_body", "a report needs a date");
        Json(res, nlohmann::json::object());
    };
    server.Post(api + "/reports", Wrap(report));
    server.Put(api + "/reports", Wrap(report));
    auto link = [](const std::string& host) {
        // The host is captured by value because the outer parameter is a reference to a temporary
        // that is gone when a request arrives.
        return [host](const httplib::Request& req, httplib::Response& res) {
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("channel"))
                return Error(res, 400, "bad_body", "a link request needs a channel");
            const auto channel = body["channel"].get<std::string>();
            // No link is a successful answer with an empty address, not an error status.
            if (channel == "none")
                return Json(res, {{"address", ""}});
            Json(res, {{"address", "http://" + host + "/live/" + channel + ".ts"}});
        };
    };
    server.Post(api + "/stream-links", Wrap(link("stream.example.test")));
    server.Post(api + "/catchup-links", Wrap(link("catchup.example.test")));
    server.Put(api + "/recordings", Wrap([](const httplib::Request& req, httplib::Response& res) {
                   const auto body = nlohmann::json::parse(req.body, nullptr, false);
                   if (!body.is_object() || !body.contains("channel"))
                       return Error(res, 400, "bad_body", "a recording needs a channel");
                   Json(res, {{"name", "recording of " + body["channel"].get<std::string>()}});
               }));
    // One code is known: "24680" for any playlist; every other code is unknown.
    server.Post(api + "/playlist-codes",
                Wrap([](const httplib::Request& req, httplib::Response& res) {
                    const auto body = nlohmann::json::parse(req.body, nullptr, false);
                    if (!body.is_object() || !body.contains("address") || !body.contains("code"))
                        return Error(res, 400, "bad_body", "a code needs an address and a code");
                    // Compared as JSON values, so the code has to be sent as a string; the number
                    // 24680 gets 404 too.
                    if (body["code"] != FakeApiServer::kKnownCode)
                        return Error(res, 404, "unknown_code", "no such code for this playlist");
                    Json(res, {{"name", "paired with " + body["address"].get<std::string>()}});
                }));
    server.Get(api + "/free-playlists", Wrap([](const auto&, auto& res) {
                   Json(res,
                        nlohmann::json::array(
                            {Entry("f1", "News", "http://lists.example.test/news.m3u", "en"),
                             Entry("f2", "Music", "http://lists.example.test/music.m3u", "de")}));
               }));
    // The key is a single path segment, since the pattern stops at a slash. Answers are queued
    // under the concrete request path, for example one ending in /item-content/7, not under the
    // pattern.
    server.Get(api + R"(/item-content/([^/]+))",
               Wrap([](const httplib::Request& req, httplib::Response& res) {
                   const std::string key = req.matches[1];
                   if (key == "missing")
                       return Error(res, 404, "not_found", "no content for \"" + key + "\"");
                   res.set_content("content of " + key, "application/octet-stream");
               }));
    server.Get(api + "/guides", Wrap([](const httplib::Request& req, httplib::Response& res) {
                   const auto playlist = req.get_param_value("playlist");
                   if (playlist.empty() || playlist == "missing")
                       return Error(res, 404, "not_found", "no guide for \"" + playlist + "\"");
                   // Both parameters come back as attributes. A request without `lang` still
                   // succeeds and gets an empty attribute.
                   res.set_content("<tv playlist=\"" + playlist + "\" lang=\"" +
                                       req.get_param_value("lang") + "\"/>",
                                   "application/xml");
               }));
}

void FakeApiServer::Impl::AddTestRoutes()
{
    // The number in the path picks the status: 503 gives the code "c503" and the message "status
    // 503" in the same JSON form as the API errors.
    server.Get(
        R"(/test/status/(\d+))", Wrap([](const httplib::Request& req, httplib::Response& res) {
            const int status = std::stoi(req.matches[1]);
            Error(res, status, "c" + std::to_string(status), "status " + std::to_string(status));
        }));
    // An error whose body is HTML, for clients that expect a JSON code and message.
    server.Get(R"(/test/status-text/(\d+))",
               Wrap([](const httplib::Request& req, httplib::Response& res) {
                   res.status = std::stoi(req.matches[1]);
                   res.set_content("<html>Server trouble</html>", "text/html");
               }));
    // Sets no body, so the status is all the client has to go on.
    server.Get(R"(/test/status-empty/(\d+))",
               Wrap([](const httplib::Request& req, httplib::Response& res) {
                   res.status = std::stoi(req.matches[1]);
               }));
    // The content type promises JSON, so the failure shows up in parsing and not in a type check.
    server.Get("/test/not-json", Wrap([](const auto&, auto& res) {
                   res.set_content("this is not JSON", "application/json");
               }));
    server.Get("/test/text", Wrap([](const auto&, auto& res) {
                   res.set_content("{\"plain\": true}", "application/json");
               }));
    server.Get("/test/item", Wrap([](const auto&, auto& res) {
                   Json(res, Entry("i1", "Item", "http://media.example.test/i1", "g"));
               }));
    server.Get("/test/truncated", Wrap([](const auto&, auto& res) {
                   // Announces 1000 bytes but sends 88: eight characters of JSON opening and 80 of
                   // "x". The next call has offset 88 and ends the transfer.
                   res.set_content_provider(1000, "application/json",
                                            [](size_t offset, size_t, httplib::DataSink& sink) {
                                                if (offset > 0)
                                                    return false; // closes the connection mid-body
                                                const std::string part =
                                                    "{\"id\": \"" + std::string(80, 'x');
                                                sink.write(part.data(), part.size());
                                                return true;
                                            });
               }));
    // Redirects to itself, so a client that follows redirects stops only at its own limit.
    server.Get("/test/redirect-loop",
               Wrap([](const auto&, auto& res) { res.set_redirect("/test/redirect-loop"); }));
    server.Get("/test/redirect", Wrap([](const httplib::Request& req, httplib::Response& res) {
                   res.set_redirect(req.get_param_value("to"));
               }));
    // Stalls before the handler returns, so not even the status line has gone out. After a release
    // the client gets a complete answer.
    server.Get("/test/stall-head", Wrap([this](const auto&, auto& res) {
                   Stall(tavlo::testing::kHangGuard);
                   res.set_content("late", "text/plain");
               }));
    server.Get("/test/stall-body", Wrap([this](const auto&, auto& res) {
                   res.set_content_provider(100, "application/octet-stream",
                                            [this](size_t offset, size_t, httplib::DataSink& sink) {
                                                // The head and one byte of the announced 100 go out
                                                // before the stall. Even after a release the
                                                // transfer is broken off, so this body is never
                                                // complete.
                                                if (offset == 0) {
                                                    sink.write("0", 1);
                                                    return true;
                                                }
                                                Stall(tavlo::testing::kHangGuard);
                                                return false;
                                            });
               }));
    server.Get(
        R"(/test/bytes/(\d+))", Wrap([](const httplib::Request& req, httplib::Response& res) {
            const auto size = std::stoull(req.matches[1]);
            res.set_content_provider(size, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The block holds 65546 bytes, a whole number of
                                         // alphabets, and is built once and reused, so large
                                         // answers need no buffer of their own size.
                                         static const std::string block = Pattern(26 * 2521);
                                         // Keeps the alphabet in step wherever a call begins:
                                         // offset 27 starts at index 1, a 'b'. If fewer than
                                         // `length` bytes are written, the provider is called
                                         // again with the new offset.
                                         const size_t start = offset % 26;
                                         const size_t count =
                                             std::min(length, block.size() - start);
                                         sink.write(block.data() + start, count);
                                         return true;
                                     });
        }));
    server.Get(R"(/test/chunked/(\d+))",
               Wrap([](const httplib::Request& req, httplib::Response& res) {
                   const auto size = std::stoull(req.matches[1]);
                   // The body is produced after this handler has returned, so the counter lives on
                   // the heap. Copies of the provider share it.
                   auto sent = std::make_shared<size_t>(0);
                   res.set_chunked_content_provider(
                       "application/octet-stream", [size, sent](size_t, httplib::DataSink& sink) {
                           // Also covers size 0, which ends the body without a data chunk.
                           if (*sent >= size) {
                               sink.done();
                               return true;
                           }
                           // A size of 10000 goes out as 4000, 4000 and 2000 bytes, and the call
                           // after that finishes the body.
                           const auto count = std::min<size_t>(4000, size - *sent);
                           std::string bytes(count, '\0');
                           for (size_t i = 0; i < count; ++i)
                               bytes[i] = char('a' + (*sent + i) % 26);
                           sink.write(bytes.data(), bytes.size());
                           *sent += count;
                           return true;
                       });
               }));
    // Returns the body unchanged, under the status given in the query or 200. The content type is
    // fixed, whatever the request declared.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        const auto status =
            req.has_param("status") ? std::stoi(req.get_param_value("status")) : 200;
        res.status = status;
        res.set_content(req.body, "application/octet-stream");
    };
    server.Post("/test/echo", Wrap(echo));
    server.Put("/test/echo", Wrap(echo));
    server.Patch("/test/echo", Wrap(echo));
    server.Get("/test/echo", Wrap(echo));
}

FakeApiServer::FakeApiServer(KeepAlive keepAlive) : impl_(std::make_unique<Impl>())
{
    if (keepAlive == KeepAlive::Off)
        impl_->server.set_keep_alive_max_count(1);
    // Head and body go out in separate writes; without this each small answer waits for the
    // client's delayed acknowledgement.
    impl_->server.set_tcp_nodelay(true);
    // Routes are in place before the server listens, so no request can find one not yet
    // registered.
    impl_->AddApiRoutes();
    impl_->AddTestRoutes();
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread starts, so there is nothing to join.
    if (impl_->port <= 0)
        throw std::runtime_error("the fake REST service could not bind to 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the loop runs would be lost and the destructor would wait for ever.
    const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

FakeApiServer::~FakeApiServer()
{
    // Comes first because a handler still waiting in Stall would hold up the join until its limit
    // ran out.
    ReleaseStalls();
    impl_->server.stop();
    // The thread uses the server inside impl_, so it has to end before impl_ is destroyed.
    if (impl_->thread.joinable())
        impl_->thread.join();
}

int FakeApiServer::Port() const
{
    // Needs no lock: the port is set before the thread starts and does not change afterwards.
    return impl_->port;
}

std::string FakeApiServer::BaseAddress() const
{
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string FakeApiServer::Url(const std::string& path) const
{
    return BaseAddress() + path;
}

// Appends to answers still waiting for the path, so repeated calls extend the sequence.
void FakeApiServer::QueueAnswers(const std::string& path, std::vector<Answer> answers)
{
    std::lock_guard lock(impl_->mutex);
    auto& queue = impl_->answers[path];
    for (auto& answer : answers)
        queue.push_back(std::move(answer));
}

// Returns a copy, which the caller can read while further requests arrive.
std::vector<RecordedRequest> FakeApiServer::Requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// Matches the whole path exactly; the query is not part of it, so parameters are found in Params.
std::vector<RecordedRequest> FakeApiServer::RequestsTo(const std::string& path) const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> matching;
    for (const auto& request : impl_->requests)
        if (request.Path == path)
            matching.push_back(request);
    return matching;
}

// Queued answers and the upload counter are kept.
void FakeApiServer::ClearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

void FakeApiServer::ReleaseStalls()
{
    {
        // Setting the flag under the mutex prevents a lost wake-up between a handler's check of
        // the flag and its sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stallsReleased = true;
    }
    impl_->released.notify_all();
}

} // namespace tavlo::net::fake
