/*
 * Runs one blocking HTTP transfer with libcurl on the calling thread. PerformTransfer keeps a
 * Context on its stack and passes it to the callbacks, which gather the head, hand the body to the
 * sink or a buffer, and watch the stop token. A callback can only tell curl to stop, so it notes
 * the reason in the Context, and PerformTransfer turns that into the right exception once curl has
 * returned. All handles use one process-wide Share.
 */
#include "net/detail/CurlTransfer.h"

#include "platform/async/Cancellation.h"
#include "platform/base/Redaction.h"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>

namespace tavlo::net::detail {

namespace {

// One connection and DNS cache for every handle of the process, so that many small requests
// reuse their connections.
class Share {
public:
    // The local static is built once even when threads race for it. PerformTransfer calls this
    // before curl_easy_init, so the global set-up in the constructor comes before its first
    // handle.
    static CURLSH* Get()
    {
        static Share share;
        return share.handle_;
    }

private:
    Share()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle_ = curl_share_init();
        curl_share_setopt(handle_, CURLSHOPT_LOCKFUNC, &Share::Lock);
        curl_share_setopt(handle_, CURLSHOPT_UNLOCKFUNC, &Share::Unlock);
        curl_share_setopt(handle_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    // The kind of access is ignored, so readers of the same data also wait for each other. Unlock
    // must pick the mutex by the same formula.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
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

// State of one transfer, shared by PerformTransfer and its callbacks. The pointers are borrowed
// and stay valid only during that call; `declined`, `tooLarge` and `error` tell why a callback
// stopped curl.
struct Context {
    const CurlTransferOptions* options = nullptr;
    IHttpBodySink* sink = nullptr;
    const std::stop_token* token = nullptr;
    CURL* curl = nullptr;
    HttpResponseMessage response;
    int lastStatus = 0;
    bool started = false;
    bool declined = false;
    bool tooLarge = false;
    std::exception_ptr error;
};

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// curl calls this once per header line, line end included. It returns the full size on every path,
// because a smaller count would make curl fail the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<Context*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect or an interim status): forget the previous head.
        context.response.Headers = HttpHeaders();
        // In "HTTP/1.1 302 Found" the three characters after the first space give 302; text that
        // is no number gives 0.
        const auto space = line.find(' ');
        context.lastStatus = space == std::string_view::npos
                                 ? 0
                                 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        // No exception may pass through curl's C code, so it has to end here.
        try {
            context.response.Headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        } catch (...) {
            // A malformed field from the server is left out rather than failing the transfer.
        }
    }
    return size * count;
}

// Judges by the head gathered so far. With MaxRedirects at 0 a 3xx answer is the final one and its
// body is delivered; so is one without a Location, such as a plain 304.
bool IsFollowedRedirect(const Context& context)
{
    return context.lastStatus >= 300 && context.lastStatus < 400 &&
           context.response.Headers.Contains("Location") &&
           context.options->handler.MaxRedirects > 0;
}

// Announces the final head to the sink, once and before any data. `started` is set first, so a
// sink that throws is not asked again. curl reports an unknown length as -1, and ContentLength is
// then left as it was.
void Start(Context& context)
{
    context.started = true;
    long status = 0;
    curl_easy_getinfo(context.curl, CURLINFO_RESPONSE_CODE, &status);
    context.response.StatusCode = int(status);
    curl_off_t length = -1;
    curl_easy_getinfo(context.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0)
        context.response.ContentLength = length;
    if (context.sink && !context.sink->OnResponseStart(context.response))
        context.declined = true;
}

// Returning less than was offered makes curl stop with CURLE_WRITE_ERROR, which is how
// cancellation, refusal, excess size and exceptions all end the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<Context*>(user);
    const size_t bytes = size * count;
    if (context.token->stop_requested())
        return 0;
    if (IsFollowedRedirect(context))
        return bytes;
    try {
        if (!context.started)
            Start(context);
        if (context.declined)
            return 0;
        if (context.sink) {
            context.sink->OnData(std::string_view(data, bytes));
        } else {
            // Tested before appending, so the buffer never grows past the limit: with maxBody 10
            // and 8 bytes held, 2 more fit and 3 are refused. A sink gets no such limit.
            if (std::int64_t(context.response.Body.size() + bytes) > context.options->maxBody) {
                context.tooLarge = true;
                return 0;
            }
            context.response.Body.append(data, bytes);
        }
    } catch (...) {
        // Kept for PerformTransfer to rethrow after curl has returned.
        context.error = std::current_exception();
        return 0;
    }
    return bytes;
}

// A non-zero answer aborts the transfer. curl also calls this while no data arrives, so a
// cancellation is noticed on a silent connection too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Context*>(user)->token->stop_requested() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

HttpResponseMessage PerformTransfer(const CurlTransferOptions& options, IHttpBodySink* sink,
                                    const std::stop_token& token)
{
    async::ThrowIfCancellationRequested(token);
    CURLSH* share = Share::Get();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpRequestError("cannot start a transfer to " +
                               base::RedactAddress(options.address));
    Context context;
    context.options = &options;
    context.sink = sink;
    context.token = &token;
    context.curl = curl.get();

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&](const std::string& line) {
        // release() comes first because append returns the head of the same list, and reset would
        // otherwise free the list it is about to hold.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    // curl reads "Name:" as an order to drop that header; "Name;" is its way to send one with an
    // empty value.
    for (const auto& [name, value] : options.headers.Fields())
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    // Sends the body at once instead of waiting for "100 Continue".
    addHeader("Expect:");
    // A body without a media type goes without one (curl would call it a form).
    if (options.hasBody && !options.headers.Contains("Content-Type"))
        addHeader("Content-Type:");

    std::array<char, CURL_ERROR_SIZE> errorText{};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, options.address.c_str());
    curl_easy_setopt(c, CURLOPT_SHARE, share);
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.handler.MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, long(options.handler.MaxRedirects));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     long(options.handler.ConnectTimeout.ToMilliseconds().count()));
    // Gives up when the speed stays below 1 byte per second for LowSpeedTime. The time is at least
    // 1 because 0 turns the check off: 0.5 s is cut to 0 and raised to 1.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, long(options.handler.LowSpeedTime.TotalSeconds())));
    if (options.timeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, options.handler.ReceiveBufferSize);
    // curl unpacks the body before OnBody sees it, so maxBody counts unpacked bytes while
    // ContentLength is the length sent by the server.
    if (options.handler.AutomaticDecompression)
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &context);
    // Progress is off by default, and OnProgress would then not be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &context);

    if (options.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (options.method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        if (options.hasBody || options.method == "POST") {
            // curl keeps this pointer without copying, so the body must stay unchanged until the
            // transfer ends. The explicit size lets it contain zero bytes.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, options.body.data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options.body.size()));
        }
        // Replaces only the verb: a PUT with a body is sent as a POST under another name, and a
        // DELETE without one as a GET.
        if (options.method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, options.method.c_str());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(c);
    const auto where = base::RedactAddress(options.address);
    // The order matters: a stop, a sink's exception and an oversized body all reach curl as a mere
    // abort or write error, so the real cause is looked for before the code. A stop requested just
    // as the transfer completes still counts as cancelled.
    if (token.stop_requested())
        throw async::OperationCanceledError("the transfer of " + where + " was cancelled");
    if (context.error)
        std::rethrow_exception(context.error);
    if (context.tooLarge)
        throw HttpRequestError("the answer of " + where + " is larger than " +
                               std::to_string(options.maxBody) + " bytes");
    // A write error after the sink declined is the expected end, and the head is returned as
    // usual.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && context.declined)) {
        const std::string detail = errorText[0] ? errorText.data() : curl_easy_strerror(code);
        throw HttpRequestError("the transfer of " + where + " failed: " + base::RedactText(detail));
    }
    // OnBody does not run for an answer without a body, such as one to HEAD, so the sink is told
    // here.
    if (!context.started)
        Start(context);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective)
        context.response.Address = effective;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    context.response.StatusCode = int(status);
    return std::move(context.response);
}

} // namespace tavlo::net::detail
