/*
 * Keeps a server-sent event stream open by running one detached loop per connection. The loop
 * sends a streaming request, feeds the chunks to a reader that raises events, then waits and tries
 * again. The public object and the loop meet only in a shared block, whose mutex guards the
 * published state and the stop source. Disconnecting or destroying the object requests a stop and
 * does not wait for the loop to finish.
 */
#include "net/HubEventStream.h"

#include "net/EncodingHelpers.h"
#include "net/HttpClient.h"
#include "net/ServerSentEventReader.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"

#include <mutex>

namespace tavlo::net {

// Held by both the HubEventStream and its loop, so a loop still winding down never refers to a
// destroyed object. The connection, address, delays, logger and client are set in the constructor
// and only read afterwards.
struct HubEventStream::Shared {
    PushHubConnection connection;
    std::string address;
    std::shared_ptr<async::IDelaySource> delays;
    std::shared_ptr<base::ILogger> logger;
    std::shared_ptr<HttpClient> client;
    base::Event<const RealtimeEvent&> eventRaised;

    std::mutex mutex;
    // Null until a loop first reports a state. Each change swaps in a new immutable object, so a
    // reader keeps a consistent snapshot after the lock is released.
    std::shared_ptr<const RealtimeState> state;
    // Set while a listening loop runs; stopping it ends the loop.
    std::shared_ptr<async::CancellationTokenSource> running;

    void SetState(bool connected, std::string description)
    {
        auto next =
            std::make_shared<const RealtimeState>(RealtimeState{connected, std::move(description)});
        std::lock_guard lock(mutex);
        state = std::move(next);
    }
};

namespace {

// Hands the answer's events on as they arrive.
class EventStreamSink : public IHttpBodySink {
public:
    explicit EventStreamSink(std::shared_ptr<HubEventStream::Shared> shared)
        : shared_(std::move(shared)),
          reader_([this](const std::string& name, const std::string& data) {
              // Raised without holding the mutex, so a handler may ask for the state or disconnect
              // without deadlock. The callback captures this, so the sink must stay at one
              // address.
              shared_->eventRaised.Raise(RealtimeEvent{name, data});
          })
    {}

    bool OnResponseStart(const HttpResponseMessage& head) override
    {
        // Refusing the body keeps an error page away from the event reader and leaves the state
        // unconnected; the loop logs the status.
        if (!head.IsSuccessStatusCode())
            return false;
        shared_->SetState(true, "listening");
        return true;
    }
    void OnData(std::string_view bytes) override { reader_.Feed(bytes); }
    std::size_t DroppedEvents() const { return reader_.DroppedEvents(); }

private:
    std::shared_ptr<HubEventStream::Shared> shared_;
    ServerSentEventReader reader_;
};

async::Task<void> ListenAsync(std::shared_ptr<HubEventStream::Shared> shared,
                              async::CancellationToken token)
{
    // Log lines use the hub's redacted base address, not the stream's address, which carries the
    // device token.
    const auto redacted = base::RedactAddress(shared->connection.Address);
    while (!token.stop_requested()) {
        HttpRequestMessage request;
        request.Address = shared->address;
        request.Headers.Set("Accept", "text/event-stream");
        if (!shared->connection.Key.empty())
            request.Headers.Set("Authorization", "Bearer " + shared->connection.Key);
        // A fresh sink for each attempt means a half-received event is not joined to the next
        // stream, and the dropped count starts again at zero.
        auto sink = std::make_shared<EventStreamSink>(shared);
        auto client = shared->client;
        // The outcome is recorded rather than acted on in the handlers, so the dropped-event
        // report and the state change below run for every outcome.
        bool cancelled = false;
        std::exception_ptr failure;
        try {
            const auto response =
                co_await client->SendStreamingAsync(std::move(request), sink, token);
            if (!response.IsSuccessStatusCode())
                shared->logger->Warning("The push hub at {} refused its event stream: status {}",
                                        redacted, response.StatusCode);
            else
                shared->logger->Info("The push hub at {} ended its event stream", redacted);
        } catch (const async::OperationCanceledError&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            shared->logger->Error(failure, "The push hub's event stream failed");
        if (sink->DroppedEvents() > 0)
            shared->logger->Warning("Dropped {} oversized events of the push hub",
                                    sink->DroppedEvents());
        shared->SetState(false, "waiting to listen again");
        if (cancelled)
            break;
        auto delays = shared->delays;
        // The wait follows a normal end and a refusal as well as a failure, which keeps a hub that
        // closes at once from being asked in a tight loop. A stop during the 30 seconds ends the
        // loop without waiting them out.
        try {
            co_await delays->DelayAsync(HubEventStream::kRetryDelay, token);
        } catch (const async::OperationCanceledError&) {
            break;
        }
    }
    shared->SetState(false, "disconnected");
}

} // namespace

HubEventStream::HubEventStream(PushHubConnection connection, std::string hubPath,
                               std::string deviceTokenBytes,
                               std::shared_ptr<async::IDelaySource> delays,
                               std::shared_ptr<base::ILogger> logger)
    : shared_(std::make_shared<Shared>())
{
    if (!delays || !logger)
        throw std::invalid_argument("HubEventStream needs a delay source and a logger");
    // Built before connection is moved from below; swapping the two would leave the address
    // without its host.
    shared_->address = connection.Address + "/hubs/" + base::PercentEncode(hubPath) +
                       "/events?deviceToken=" + EncodingHelpers::ToHex(deviceTokenBytes);
    shared_->connection = std::move(connection);
    shared_->delays = std::move(delays);
    shared_->logger = std::move(logger);
    HttpClientHandler handler;
    // An idle stream is quiet between the hub's keep-alive comments.
    handler.LowSpeedTime = kSilenceLimit;
    shared_->client = std::make_shared<HttpClient>(handler);
    // The stream stays open for as long as the application listens.
    shared_->client->SetTimeout(base::TimeSpan());
}

HubEventStream::~HubEventStream()
{
    // The loop owns a share of the block, so it can finish after this destructor returns.
    std::lock_guard lock(shared_->mutex);
    if (shared_->running)
        shared_->running->request_stop();
}

base::Event<const RealtimeEvent&>& HubEventStream::EventRaised()
{
    return shared_->eventRaised;
}

async::Task<void> HubEventStream::ConnectAsync()
{
    std::shared_ptr<async::CancellationTokenSource> source;
    {
        // Testing and setting running under one lock lets simultaneous calls start just one loop.
        // The lock is released before the launch because the loop takes the same mutex when it
        // reports its state.
        std::lock_guard lock(shared_->mutex);
        if (shared_->running)
            co_return;
        source = std::make_shared<async::CancellationTokenSource>();
        shared_->running = source;
    }
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         ListenAsync(shared_, source->get_token()), shared_->logger);
}

async::Task<void> HubEventStream::DisconnectAsync()
{
    std::lock_guard lock(shared_->mutex);
    if (shared_->running)
        shared_->running->request_stop();
    // Clearing the source lets a later ConnectAsync start a new loop, and makes a repeated
    // disconnect do nothing.
    shared_->running.reset();
    co_return;
}

async::Task<std::shared_ptr<const RealtimeState>> HubEventStream::GetStateAsync()
{
    std::lock_guard lock(shared_->mutex);
    co_return shared_->state;
}

std::string HubEventStream::Address() const
{
    return shared_->address;
}

} // namespace tavlo::net
