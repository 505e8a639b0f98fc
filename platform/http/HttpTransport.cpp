/*
 * Runs one blocking libcurl transfer per call and turns its callbacks into calls on a sink.
 * Perform sets up a handle and a Context on its stack; libcurl then feeds header lines to OnHeader
 * and body chunks to OnBody, which announces the head through Start before the first chunk.
 * Callbacks cannot throw through libcurl's C code, so they record what happened in the Context and
 * stop the transfer, and Perform sorts out the cause afterwards. Fetch is Perform with a sink that
 * gathers the body in a string. The Share is the state common to all transfers, and it must exist
 * before the first handle is made.
 */
#include "platform/http/HttpTransport.h"

#include "platform/async/Cancellation.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>

namespace tavlo::http {

namespace {

// One connection, TLS session and DNS cache for every handle of the process, so that many small
// requests reuse their connections.
class Share {
public:
    static CURLSH* Get()
    {
        // A local static is built once even when several threads arrive together, and its address
        // stays fixed for the lock callbacks.
        static Share share;
        return share.handle_;
    }

private:
    Share()
    {
        // Global setup has to precede other libcurl calls; Perform therefore calls Get before
        // curl_easy_init.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle_ = curl_share_init();
        curl_share_setopt(handle_, CURLSHOPT_LOCKFUNC, &Share::Lock);
        curl_share_setopt(handle_, CURLSHOPT_UNLOCKFUNC, &Share::Unlock);
        // Handed back to Lock and Unlock as their last argument, which is how these static
        // functions reach the mutexes.
        curl_share_setopt(handle_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        // One mutex per kind of data, so a DNS lookup does not hold up TLS session access. The
        // access mode is ignored: readers lock exclusively too. Unlock must compute the same
        // index.
        static_cast<Share*>(self)->mutexes_[std::size_t(data) % kLocks].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self)
    {
        static_cast<Share*>(self)->mutexes_[std::size_t(data) % kLocks].unlock();
    }

    static constexpr std::size_t kLocks = 8;
    CURLSH* handle_ = nullptr;
    std::array<std::mutex, kLocks> mutexes_;
};

// One transfer's state, shared with libcurl's callbacks.
struct Context {
    // The pointers are borrowed from Perform's arguments and its handle; they stay valid because
    // Perform blocks until the transfer is over.
    const TransferRequest* request = nullptr;
    IResponseSink* sink = nullptr;
    const std::stop_token* token = nullptr;
    CURL* curl = nullptr;
    ResponseHead head;
    // Set once the head has been offered to the sink, so that it is offered at most once.
    bool started = false;
    // Tells a stop the sink asked for from a real write failure.
    bool declined = false;
    // An exception caught in OnBody, kept until Perform can rethrow it outside libcurl.
    std::exception_ptr error;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<Context*>(user);
    // The data is not null-terminated, so its length must come from the arguments.
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect or an interim status): forget the previous head.
        context.head.Fields.clear();
        // In "HTTP/1.1 404 Not Found" the space is at index 8 and the three characters from 9 give
        // 404. A line without a space gives 0.
        const auto space = line.find(' ');
        context.head.StatusCode = space == std::string_view::npos
                                      ? 0
                                      : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return size * count;
    }
    // Splits at the first colon only, so a value such as 10:20:30 stays whole. The blank line that
    // ends a head has no colon and is passed over.
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        context.head.Fields.emplace_back(base::TrimAsciiSpace(line.substr(0, colon)),
                                         base::TrimAsciiSpace(line.substr(colon + 1)));
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

// The body of a redirect that libcurl is about to follow is not the answer.
bool IsFollowedRedirect(const Context& context)
{
    // With a limit of 5 redirects, a 302 with a Location has its body skipped; with a limit of 0
    // the same 302 is the final answer and its body reaches the sink.
    const int status = context.head.StatusCode;
    return status >= 300 && status < 400 && context.head.Field("Location") &&
           context.request->Rules.MaxRedirects > 0;
}

void Start(Context& context)
{
    // Set before the sink is called, so a sink that throws is not asked again.
    context.started = true;
    long status = 0;
    curl_easy_getinfo(context.curl, CURLINFO_RESPONSE_CODE, &status);
    context.head.StatusCode = int(status);
    // libcurl reports -1 for an unknown length, and ContentLength then stays empty. For a
    // compressed answer this is the encoded size, which can differ from the bytes the sink
    // receives.
    curl_off_t length = -1;
    curl_easy_getinfo(context.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0)
        context.head.ContentLength = length;
    char* effective = nullptr;
    curl_easy_getinfo(context.curl, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective)
        context.head.Address = effective;
    if (!context.sink->OnResponseStart(context.head))
        context.declined = true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<Context*>(user);
    const size_t bytes = size * count;
    // Returning 0 for a chunk that has bytes makes libcurl stop with CURLE_WRITE_ERROR. Perform
    // tells cancellation, refusal and a sink's exception apart by the token and the Context.
    if (context.token->stop_requested())
        return 0;
    // Comes before Start, so the sink does not take a redirect's head for the final one.
    if (IsFollowedRedirect(context))
        return bytes;
    try {
        if (!context.started)
            Start(context);
        if (context.declined)
            return 0;
        context.sink->OnData(std::string_view(data, bytes));
    } catch (...) {
        context.error = std::current_exception();
        return 0;
    }
    return bytes;
}

// libcurl calls this also while no data arrives, so cancellation reaches a transfer that is
// connecting or stalled. A nonzero result aborts it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Context*>(user)->token->stop_requested() ? 1 : 0;
}

TransportFailure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return TransportFailure::UnsupportedAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransportFailure::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return TransportFailure::CannotConnect;
    // The connect limit, the whole-exchange limit and the low-speed limit all end in this code.
    case CURLE_OPERATION_TIMEDOUT:
        return TransportFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return TransportFailure::ConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return TransportFailure::TooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return TransportFailure::SecureConnectionFailed;
    default:
        return TransportFailure::Other;
    }
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool HasField(const TransferRequest& request, std::string_view name)
{
    return std::any_of(request.Headers.begin(), request.Headers.end(), [&](const auto& field) {
        return base::EqualsIgnoringAsciiCase(field.first, name);
    });
}

// Collects a body in memory up to a limit.
class BufferingSink : public IResponseSink {
public:
    BufferingSink(std::string& body, std::int64_t limit, const std::string& address)
        : body_(body), limit_(limit), address_(address)
    {}
    bool OnResponseStart(const ResponseHead&) override { return true; }
    void OnData(std::string_view bytes) override
    {
        // Written as a subtraction because adding the sizes could overflow with an unlimited
        // maximum. With a limit of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 throws,
        // before anything of it is stored.
        if (std::int64_t(bytes.size()) > limit_ - std::int64_t(body_.size()))
            throw TransportError(TransportFailure::TooLarge,
                                 "the answer of " + base::RedactAddress(address_) +
                                     " is larger than " + std::to_string(limit_) + " bytes");
        body_.append(bytes);
    }

private:
    std::string& body_;
    std::int64_t limit_;
    const std::string& address_;
};

} // namespace

ResponseHead HttpTransport::Perform(const TransferRequest& request, IResponseSink& sink,
                                    const std::stop_token& token)
{
    // A token that is already cancelled ends the call before any transfer is set up.
    async::ThrowIfCancellationRequested(token);
    CURLSH* share = Share::Get();
    // The error messages below use this redacted form, not the address itself.
    const auto where = base::RedactAddress(request.Address);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw TransportError(TransportFailure::Other, "cannot start a transfer to " + where);
    Context context;
    context.request = &request;
    context.sink = &sink;
    context.token = &token;
    context.curl = curl.get();

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&](const std::string& line) {
        // Appending returns the head of the list, so ownership is released to the call and taken
        // back from its result.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    // An empty value needs the "Name;" form, since libcurl takes "Name:" with nothing after it as
    // an order to leave the field out.
    for (const auto& [name, value] : request.Headers)
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    // Sends the body at once instead of waiting for "100 Continue".
    addHeader("Expect:");
    // A body without a media type goes without one (libcurl would call it a form).
    if (request.Body && !HasField(request, "Content-Type"))
        addHeader("Content-Type:");

    const auto& rules = request.Rules;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.Address.c_str());
    curl_easy_setopt(c, CURLOPT_SHARE, share);
    // Keeps libcurl from using signals for time-outs, which would not work with transfers on
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Must agree with IsFollowedRedirect: if only one of them changed, redirect bodies would reach
    // the sink or a final body would be dropped.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, rules.MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, long(rules.MaxRedirects));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     long(rules.ConnectTimeout.ToMilliseconds().count()));
    // Zero would switch the stall check off, so both values are at least 1; half a second, cut to
    // 0 by the cast, becomes 1.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, rules.LowSpeedLimit));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, long(rules.LowSpeedTime.TotalSeconds())));
    // Without a positive value there is no limit on the whole exchange.
    if (rules.Timeout.Ticks() > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(rules.Timeout.ToMilliseconds().count()));
    if (rules.ReceiveBufferSize > 0)
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, rules.ReceiveBufferSize);
    // Closes the connection after this transfer; it does not stop the transfer from taking one
    // that is already open.
    if (rules.Reuse == ConnectionReuse::Close)
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    // libcurl both asks for these encodings and decodes them, so a body limit counts decoded
    // bytes.
    if (rules.Decoding == ContentDecoding::Decompress)
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &context);
    // Progress reports are off by default, and OnProgress would not be called without this.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &context);

    if (request.Method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (request.Method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        static const std::string kNoBody;
        const std::string& body = request.Body ? *request.Body : kNoBody;
        // POSTFIELDS makes the request a POST, and CUSTOMREQUEST then replaces the verb: a PUT
        // with a body takes both steps, a DELETE without one only the second. The explicit size
        // lets a body contain zero bytes.
        if (request.Body || request.Method == "POST") {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        }
        if (request.Method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    }
    // The list is not copied either; the owner above keeps it until the transfer is over.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(c);
    // The order of these checks matters. Cancellation and sink exceptions also surface as libcurl
    // errors, so they are handled before the code is read. A cancelled token wins even if the
    // transfer had finished.
    if (token.stop_requested())
        throw async::OperationCanceledError("the transfer of " + where + " was cancelled");
    if (context.error)
        std::rethrow_exception(context.error);
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && context.declined)) {
        // The buffer stays empty when libcurl has no detail to give; the general text for the code
        // then serves.
        const std::string detail = errorText[0] ? errorText.data() : curl_easy_strerror(code);
        throw TransportError(FailureOf(code),
                             "the transfer of " + where + " failed: " + base::RedactText(detail),
                             curl_easy_strerror(code));
    }
    // An empty body (or none, for HEAD) still has its answer to hear.
    if (!context.started)
        Start(context);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    context.head.StatusCode = int(status);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective)
        context.head.Address = effective;
    // A member is not moved implicitly on return, so without this the whole head would be copied.
    return std::move(context.head);
}

FetchedResponse HttpTransport::Fetch(const TransferRequest& request, const std::stop_token& token,
                                     std::int64_t maxBodyBytes)
{
    FetchedResponse response;
    // The sink writes straight into the response through a reference; if Perform throws, the
    // partial body is lost with it.
    BufferingSink sink(response.Body, maxBodyBytes, request.Address);
    response.Head = Perform(request, sink, token);
    return response;
}

FetchedResponse HttpTransport::Fetch(std::string address, const std::stop_token& token,
                                     std::int64_t maxBodyBytes)
{
    // The temporary request lives until the blocking call returns, so the sink's reference to its
    // address holds.
    return Fetch(TransferRequest::Get(std::move(address)), token, maxBodyBytes);
}

} // namespace tavlo::http
