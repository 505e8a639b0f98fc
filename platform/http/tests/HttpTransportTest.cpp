/*
 * Drives HttpTransport through real transfers against an HTTP server that each test starts on the
 * loopback interface. The fixture supplies that server and a stop source. Cases either call Fetch,
 * which returns a buffered answer, or call Perform with a RecordingSink, which shows what is
 * handed on and in what order. Failures are checked by the TransportFailure kind they carry,
 * cancellation by its own exception type. The server answers on its own thread, so the release
 * flag and the last echoed request are shared with the test under one mutex.
 */
#include "platform/http/HttpTransport.h"

#include "platform/async/Cancellation.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavlo::http {
namespace {

// A server on 127.0.0.1 with the routes the cases need. "/hold" sends one chunk and then waits
// until the test releases it (or the server stops).
class TransportTestServer {
public:
    // Routes are registered before the socket is bound and the loop starts, so no request can meet
    // a half-filled table. When the constructor returns, the port is known and Address can be
    // used.
    TransportTestServer()
    {
        // One request per connection, so that stopping never waits on an idle kept-alive one.
        server_.set_keep_alive_max_count(1);
        server_.Get("/text", [](const httplib::Request&, httplib::Response& response) {
            // The surrounding spaces let a test show that field values reach the caller trimmed.
            response.set_header("X-Answer", "  forty-two  ");
            response.set_content("hello transport", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            // The redirect carries a body of its own, so a test can tell whether that text leaks
            // into the final answer or is handed back when redirects are off.
            response.status = 302;
            response.set_header("Location", "/text");
            response.set_content("the body of the redirect", "text/plain");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "file:///etc/hostname");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/loop");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such thing", "text/plain");
        });
        server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Handlers run on a server thread while the test reads through Seen, so the copy
                // is made under the lock.
                std::lock_guard lock(mutex_);
                seen_ = request;
            }
            response.set_content(request.body, "application/octet-stream");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                    // The offset counts the body bytes already sent. The first call has 0 and
                    // writes the five bytes of "first"; the next has 5 and blocks below until
                    // released.
                    if (offset == 0)
                        return sink.write("first", 5);
                    std::unique_lock lock(mutex_);
                    // The predicate covers a release that came before this wait as well as
                    // spurious wake-ups.
                    changed_.wait(lock, [this] { return released_; });
                    sink.done();
                    return true;
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would never end.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The wait gives up after ten seconds, so a server that fails to start shows up as failing
        // requests rather than an endless loop here.
        while (!server_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    ~TransportTestServer()
    {
        // Release comes first because a "/hold" handler may still be waiting, and the server
        // thread could not finish while it does. Only then can stop and join complete.
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }

    void Release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // Returns a copy taken under the lock, so the caller can inspect it without holding anything.
    httplib::Request Seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    httplib::Request seen_;
};

// Records what the transport hands on; can decline the body, fail or cancel on the first chunk.
class RecordingSink : public IResponseSink {
public:
    enum class OnFirstChunk { Keep, Throw, Cancel };

    explicit RecordingSink(OnFirstChunk action = OnFirstChunk::Keep, bool accept = true)
        : action_(action), accept_(accept)
    {}

    // The count shows whether a redirect or an empty body makes the transport start the sink more
    // than once or not at all. The returned value decides whether the body is wanted.
    bool OnResponseStart(const ResponseHead& head) override
    {
        ++starts;
        startHead = head;
        return accept_;
    }
    void OnData(std::string_view bytes) override
    {
        // The bytes are stored before the action runs, so a test can still see the chunk that
        // triggered the throw or the cancellation.
        body.append(bytes);
        if (action_ == OnFirstChunk::Throw)
            throw std::logic_error("the sink gives up");
        if (action_ == OnFirstChunk::Cancel)
            stop.request_stop();
    }

    int starts = 0;
    ResponseHead startHead;
    std::string body;
    // Public so that a test can hand its token to Perform and let the sink cancel the very
    // transfer that feeds it.
    std::stop_source stop;

private:
    OnFirstChunk action_;
    bool accept_;
};

// Each test gets a new fixture, so a stop requested or a request recorded in one case cannot reach
// another.
class HttpTransportTest : public ::testing::Test {
protected:
    TransportTestServer server;
    std::stop_source stop;
};

TEST_F(HttpTransportTest, FetchesBodyStatusAndTrimmedFields)
{
    const auto response = HttpTransport::Fetch(server.Address("/text"), stop.get_token());

    EXPECT_EQ(response.Head.StatusCode, 200);
    EXPECT_EQ(response.Body, "hello transport");
    EXPECT_EQ(response.Head.Field("x-answer"), "forty-two");
    // "hello transport" is 5 + 1 + 9 = 15 bytes.
    EXPECT_EQ(response.Head.ContentLength, 15);
    EXPECT_EQ(response.Head.Address, server.Address("/text"));
}

TEST_F(HttpTransportTest, FailureStatusIsAnAnswer)
{
    const auto response = HttpTransport::Fetch(server.Address("/missing"), stop.get_token());

    EXPECT_EQ(response.Head.StatusCode, 404);
    EXPECT_FALSE(response.Head.IsSuccessStatusCode());
    EXPECT_EQ(response.Body, "no such thing");
}

TEST_F(HttpTransportTest, FollowsRedirectsWithoutTheRedirectBody)
{
    RecordingSink sink;
    auto request = TransferRequest::Get(server.Address("/moved"));

    const auto head = HttpTransport::Perform(request, sink, stop.get_token());

    EXPECT_EQ(head.StatusCode, 200);
    EXPECT_EQ(head.Address, server.Address("/text"));
    EXPECT_EQ(sink.body, "hello transport");
    // One start with status 200 means the 302 answer was followed without being shown to the sink.
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(sink.startHead.StatusCode, 200);
    EXPECT_FALSE(sink.startHead.Field("Location"));
}

TEST_F(HttpTransportTest, NoRedirectsHandsTheRedirectBack)
{
    auto request = TransferRequest::Get(server.Address("/moved"));
    request.Rules.MaxRedirects = 0;

    const auto response = HttpTransport::Fetch(request, stop.get_token());

    EXPECT_EQ(response.Head.StatusCode, 302);
    EXPECT_EQ(response.Head.Field("Location"), "/text");
    EXPECT_EQ(response.Body, "the body of the redirect");
}

TEST_F(HttpTransportTest, FailuresCarryTheirKind)
{
    // The first two addresses are refused as given, the third only after an http answer redirects
    // to it. "/loop" points at itself, so it runs into the default limit of 10 redirects.
    const struct {
        std::string address;
        TransportFailure failure;
    } cases[] = {
        {"file:///etc/hostname", TransportFailure::UnsupportedAddress},
        {"ftp://127.0.0.1/file", TransportFailure::UnsupportedAddress},
        {server.Address("/to-file"), TransportFailure::UnsupportedAddress},
        {server.Address("/loop"), TransportFailure::TooManyRedirects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        try {
            HttpTransport::Fetch(c.address, stop.get_token());
            ADD_FAILURE() << "the transfer succeeded";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.Failure(), c.failure);
            EXPECT_FALSE(error.Detail().empty());
        }
    }
}

TEST_F(HttpTransportTest, ClosedPortCannotConnect)
{
    // A port that was free a moment ago and has no listener refuses the connection at once.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // The zeroed structure leaves the port at 0, which asks the system to pick a free one;
    // getsockname then reads back which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(socket);
    const auto port = std::to_string(ntohs(address.sin_port));

    try {
        HttpTransport::Fetch("http://127.0.0.1:" + port + "/", stop.get_token());
        ADD_FAILURE() << "the transfer succeeded";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.Failure(), TransportFailure::CannotConnect);
    }
}

TEST_F(HttpTransportTest, BufferedBodyAboveTheLimitFailsAsTooLarge)
{
    try {
        // The limit of 5 is below the 15-byte body, so buffering has to fail.
        HttpTransport::Fetch(server.Address("/text"), stop.get_token(), 5);
        ADD_FAILURE() << "the transfer succeeded";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.Failure(), TransportFailure::TooLarge);
        EXPECT_NE(std::string(error.what()).find("larger than 5 bytes"), std::string::npos);
    }
    // A limit equal to the body size is still accepted: 15 bytes pass with a limit of 15.
    EXPECT_EQ(HttpTransport::Fetch(server.Address("/text"), stop.get_token(), 15).Body,
              "hello transport");
}

TEST_F(HttpTransportTest, DeclinedBodyEndsWithoutError)
{
    // The false argument makes OnResponseStart decline. The head is still returned, and no byte
    // may reach the sink.
    RecordingSink sink(RecordingSink::OnFirstChunk::Keep, false);
    auto request = TransferRequest::Get(server.Address("/text"));

    const auto head = HttpTransport::Perform(request, sink, stop.get_token());

    EXPECT_EQ(head.StatusCode, 200);
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(sink.body, "");
}

TEST_F(HttpTransportTest, SinkExceptionIsRethrown)
{
    RecordingSink sink(RecordingSink::OnFirstChunk::Throw);
    auto request = TransferRequest::Get(server.Address("/text"));

    // The sink's own exception type must come out, not a TransportError wrapped around it.
    EXPECT_THROW(HttpTransport::Perform(request, sink, stop.get_token()), std::logic_error);
}

TEST_F(HttpTransportTest, CancelledTokenStopsBeforeAndDuringTheTransfer)
{
    // The token is already stopped when Fetch gets it, which covers the case before the transfer.
    // The fixture's source stays stopped, so the second half uses the sink's own.
    stop.request_stop();
    EXPECT_THROW(HttpTransport::Fetch(server.Address("/text"), stop.get_token()),
                 async::OperationCanceledError);

    // The server holds the rest of "/hold" until released: only the cancellation can end it.
    RecordingSink sink(RecordingSink::OnFirstChunk::Cancel);
    auto request = TransferRequest::Get(server.Address("/hold"));
    EXPECT_THROW(HttpTransport::Perform(request, sink, sink.stop.get_token()),
                 async::OperationCanceledError);
    EXPECT_EQ(sink.body, "first");
}

TEST_F(HttpTransportTest, SendsBodyAndFieldsAsGiven)
{
    auto request = TransferRequest::Get(server.Address("/echo"));
    // Get only supplies the defaults here; the method is replaced before the request is sent.
    request.Method = "POST";
    request.Headers = {{"X-One", "1"}, {"X-Two", "2"}};
    request.Body = "payload";

    const auto response = HttpTransport::Fetch(request, stop.get_token());

    EXPECT_EQ(response.Body, "payload");
    const auto seen = server.Seen();
    EXPECT_EQ(seen.get_header_value("X-One"), "1");
    EXPECT_EQ(seen.get_header_value("X-Two"), "2");
    // Without a media type of its own the body goes without one, not as a form.
    EXPECT_FALSE(seen.has_header("Content-Type"));
    // libcurl can add "Expect: 100-continue" to a request with a body by itself; the transport
    // must not let that through.
    EXPECT_FALSE(seen.has_header("Expect"));
}

TEST_F(HttpTransportTest, EmptyAnswerStillStartsTheSinkOnce)
{
    RecordingSink sink;
    auto request = TransferRequest::Get(server.Address("/text"));
    // The server answers HEAD through its GET route, with the head but no body. The sink must be
    // started even though no data ever arrives.
    request.Method = "HEAD";

    const auto head = HttpTransport::Perform(request, sink, stop.get_token());

    EXPECT_EQ(head.StatusCode, 200);
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(sink.body, "");
}

} // namespace
} // namespace tavlo::http
