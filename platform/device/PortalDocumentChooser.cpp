/*
 * Opens the desktop portal's file dialog over D-Bus and hands the chosen local files to a picker.
 * Present starts one thread per request; that thread opens its own bus connection, subscribes to
 * the answer, sends the call and then waits in a poll loop until a Response signal, a bus failure
 * or Stop ends it. Results go back to the main thread through HandOver, and a call that cannot be
 * made goes to the fallback chooser instead. Requests stay in the chooser's list until their
 * thread has been joined, because the thread works on a plain pointer to them.
 */
#include "platform/device/PortalDocumentChooser.h"

#include "platform/async/MainThread.h"
#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"
#include "platform/device/SessionBusConnection.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace tavlo::device {

namespace {

constexpr std::string_view kFileScheme = "file://";
// The portal's filter kinds.
constexpr std::uint32_t kGlobFilter = 0;
constexpr std::uint32_t kMimeFilter = 1;
// The portal's response codes.
constexpr std::uint32_t kChosen = 0;
constexpr std::uint32_t kCancelledByUser = 1;

// Tokens of this process's requests; the bus connection of each request is new, so they only
// need to differ within one connection, and a counter keeps them readable in bus logs.
std::atomic<unsigned> requestCounter{0};

// The request's object path the portal promises for `token`: the caller's unique name without
// its ':' and with '_' for '.', under the portal's request folder.
std::string HandleFor(const char* uniqueName, const std::string& token)
{
    // For the unique name ":1.42" and the token "tavlo7" the path ends in "/request/1_42/tavlo7".
    // It must match the portal's own path exactly, or the signal match catches nothing.
    std::string sender = uniqueName && *uniqueName == ':' ? uniqueName + 1 : uniqueName;
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(PortalDocumentChooser::kPortalPath) + "/request/" + sender + "/" + token;
}

// Appends the "filters" option: one filter of the accepted types (globs and MIME types) and
// one of every file.
int AppendFilters(sd_bus_message* call, const std::vector<std::string>& types,
                  const DocumentChooserTexts& texts)
{
    // Every step runs only while r is not negative, so the first failure skips the rest and is
    // what the caller gets. The containers nest as entry, variant, array of filters, filter, array
    // of patterns, and must be closed in the reverse order.
    int r = sd_bus_message_open_container(call, 'e', "sv");
    if (r >= 0)
        r = sd_bus_message_append(call, "s", "filters");
    if (r >= 0)
        r = sd_bus_message_open_container(call, 'v', "a(sa(us))");
    if (r >= 0)
        r = sd_bus_message_open_container(call, 'a', "(sa(us))");
    if (r >= 0)
        r = sd_bus_message_open_container(call, 'r', "sa(us)");
    if (r >= 0)
        r = sd_bus_message_append(call, "s", texts.filterName.c_str());
    if (r >= 0)
        r = sd_bus_message_open_container(call, 'a', "(us)");
    // A slash marks a MIME type: "image/png" is sent as one, "*.png" as a glob.
    for (const auto& type : types)
        if (r >= 0)
            r = sd_bus_message_append(
                call, "(us)", type.find('/') != std::string::npos ? kMimeFilter : kGlobFilter,
                type.c_str());
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    // The 1 is the length of the inner array, which sd-bus expects before the array's elements.
    if (r >= 0)
        r = sd_bus_message_append(call, "(sa(us))", texts.allFilesName.c_str(), 1, kGlobFilter,
                                  "*");
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    return r;
}

} // namespace

// One open dialog. Present fills in the fields before the thread starts; after that the two
// threads share only the atomics and the wake descriptor, until Stop has joined.
struct PortalDocumentChooser::Request {
    std::shared_ptr<DocumentPicker> picker;
    std::shared_ptr<IDocumentChooser> fallback;
    std::shared_ptr<base::ILogger> logger;
    DocumentChooserTexts texts;
    std::string busAddress;
    std::vector<std::string> types;
    bool multiple = false;

    // An event descriptor that Stop writes to, so that a thread sleeping in poll wakes up.
    int wakeFd = -1;
    // Set by Stop; from then on the thread hands nothing more over.
    std::atomic<bool> stopping{false};
    // Set by the thread as its last act, which tells Present that the request can be joined and
    // dropped.
    std::atomic<bool> finished{false};
    std::thread thread;
    // Written and read on the request's thread only.
    bool answered = false;
    Answer answer;

    ~Request()
    {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    // The flag is set before the write, so the woken thread finds it. If the thread is not in poll
    // yet, the descriptor stays readable and the next poll returns at once. Returns only after the
    // thread has ended, which makes it safe to destroy the request.
    void Stop()
    {
        stopping = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
        if (thread.joinable())
            thread.join();
    }

    // Work that is posted may run after the request is gone, so it must own copies of what it uses
    // and not refer to this object.
    void HandOver(std::function<void()> work)
    {
        if (!stopping)
            async::MainThread::Instance().Post(std::move(work));
        finished = true;
    }

    // Runs on the request's thread, or on the caller's when Present could not create the wake
    // descriptor. Without a fallback the picker is told that it failed, so it is not left without
    // an answer.
    void UseFallback(const std::string& why)
    {
        logger->Info("The desktop's file chooser is not there ({}); Tavlo's own opens", why);
        HandOver([fallback = fallback, picker = picker] {
            if (fallback)
                fallback->Present(picker);
            else
                picker->Fail();
        });
    }

    // The request's thread, inside sd_bus_process.
    static int OnResponse(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        // The pointer is the one given to sd_bus_match_signal. Setting answered is what ends the
        // loops in Wait, so the unreadable case sets it as well.
        auto* request = static_cast<Request*>(userdata);
        std::uint32_t code = 0;
        if (sd_bus_message_read(message, "u", &code) < 0) {
            request->logger->Warning("Dropped a file chooser answer without a response code");
            request->answered = true;
            request->answer = {};
            return 1;
        }
        // Stays empty when the answer has no "uris" entry, which ReadAnswer tells apart from an
        // empty list.
        std::optional<std::vector<std::string>> uris;
        bool readable = sd_bus_message_enter_container(message, 'a', "{sv}") > 0;
        // Entering gives a positive number for an entry and zero at the end of the array.
        while (readable && sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* key = nullptr;
            if (sd_bus_message_read(message, "s", &key) < 0) {
                readable = false;
                break;
            }
            if (std::string_view(key) == "uris" &&
                sd_bus_message_enter_container(message, 'v', "as") > 0) {
                char** list = nullptr;
                // The array and each string in it are allocated for the caller, so both are freed
                // below once they have been copied.
                if (sd_bus_message_read_strv(message, &list) >= 0) {
                    uris.emplace();
                    for (char** item = list; item && *item; ++item)
                        uris->emplace_back(*item);
                }
                for (char** item = list; item && *item; ++item)
                    std::free(*item);
                std::free(list);
                sd_bus_message_exit_container(message);
            } else if (sd_bus_message_skip(message, "v") < 0) {
                // Values under other keys are skipped, since the entry can be left only after it
                // has been read to its end.
                readable = false;
                break;
            }
            sd_bus_message_exit_container(message);
        }
        request->answer = ReadAnswer(code, uris, *request->logger);
        request->answered = true;
        return 1;
    }

    // Carries one result code through all steps: once it is negative, the remaining steps are
    // skipped and the fallback takes over.
    void Run()
    {
        int result = 0;
        sd_bus* bus = SessionBusConnection::OpenBare(busAddress, result);
        if (!bus) {
            UseFallback("no session bus");
            return;
        }
        sd_bus_slot* slot = nullptr;
        const char* uniqueName = nullptr;
        const auto token = "tavlo" + std::to_string(++requestCounter);
        std::string handle;
        result = sd_bus_get_unique_name(bus, &uniqueName);
        if (result >= 0) {
            handle = HandleFor(uniqueName, token);
            // Subscribed before the call, so an answer that comes at once is not missed.
            result = sd_bus_match_signal(bus, &slot, kPortalName, handle.c_str(), kRequestInterface,
                                         "Response", OnResponse, this);
        }
        sd_bus_message* call = nullptr;
        if (result >= 0)
            result = sd_bus_message_new_method_call(bus, &call, kPortalName, kPortalPath,
                                                    kFileChooserInterface, "OpenFile");
        if (result >= 0)
            result = sd_bus_message_append(call, "ss", "", texts.title.c_str());
        if (result >= 0)
            result = sd_bus_message_open_container(call, 'a', "{sv}");
        if (result >= 0)
            result = sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
        if (result >= 0)
            result = sd_bus_message_append(call, "{sv}", "multiple", "b", int(multiple));
        if (result >= 0)
            result = sd_bus_message_append(call, "{sv}", "modal", "b", 1);
        if (result >= 0 && !types.empty())
            result = AppendFilters(call, types, texts);
        if (result >= 0)
            result = sd_bus_message_close_container(call);
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // The reply brings only the path of the request object. The user's choice comes later as
        // the Response signal, which Wait picks up.
        if (result >= 0)
            result = sd_bus_call(bus, call, 0, &error, &reply);
        const char* returned = nullptr;
        if (result >= 0 && sd_bus_message_read(reply, "o", &returned) >= 0 && returned &&
            handle != returned) {
            // A portal older than the handle_token scheme names its own request object.
            handle = returned;
            // Releasing the slot removes the match on the predicted path before the one on the
            // returned path is added.
            slot = sd_bus_slot_unref(slot);
            result = sd_bus_match_signal(bus, &slot, kPortalName, handle.c_str(), kRequestInterface,
                                         "Response", OnResponse, this);
        }
        if (result < 0)
            UseFallback(error.name ? error.name : "the call failed");
        else
            Wait(bus);
        // Reached on success and failure alike; the sd-bus release functions accept null, so steps
        // that were skipped need no checks. The bus goes last because the messages and the slot
        // belong to it.
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_message_unref(call);
        sd_bus_slot_unref(slot);
        sd_bus_flush_close_unref(bus);
        // After a failure UseFallback has already handed the picker on, and a second answer must
        // not follow.
        if (result < 0 || stopping)
            return;
        HandOver([picker = picker, answer = answer] {
            switch (answer.outcome) {
            case Outcome::Chosen:
                picker->Pick(answer.paths);
                break;
            case Outcome::Cancelled:
                picker->Cancel();
                break;
            case Outcome::Failed:
                picker->Fail();
                break;
            }
        });
    }

    // Until the Response came, the bus failed or the chooser goes.
    void Wait(sd_bus* bus)
    {
        // Sleeps only when the bus has nothing left to process. Both flags are checked again after
        // each wake-up, because poll does not say which of them changed.
        while (!answered && !stopping) {
            int processed = 0;
            // Each call handles at most one step, and messages may already sit in the library's
            // queue, where poll on the socket would not see them. Processing therefore goes on
            // until it gives zero.
            do {
                processed = sd_bus_process(bus, nullptr);
            } while (processed > 0 && !answered);
            if (processed < 0) {
                logger->Warning("The session bus closed while the file chooser was open ({})",
                                -processed);
                answer = {};
                return;
            }
            if (answered)
                return;
            pollfd fds[2] = {};
            fds[0].fd = sd_bus_get_fd(bus);
            fds[0].events = short(sd_bus_get_events(bus));
            fds[1].fd = wakeFd;
            fds[1].events = POLLIN;
            // A negative timeout lets poll wait without limit, which suits a dialog the user may
            // leave open.
            int timeoutMs = -1;
            std::uint64_t until = 0;
            // The time is an absolute point on the monotonic clock in microseconds, with the
            // largest value meaning no limit, while poll wants milliseconds from now.
            if (sd_bus_get_timeout(bus, &until) >= 0 && until != UINT64_MAX) {
                timespec now{};
                ::clock_gettime(CLOCK_MONOTONIC, &now);
                const auto nowUs = std::uint64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
                // Rounds up: 400 microseconds become 1 ms and 1500 become 2 ms. Rounding down
                // would wake too early and spin with a timeout of zero. A time already past gives
                // zero.
                timeoutMs = until > nowUs ? int((until - nowUs + 999) / 1000) : 0;
            }
            ::poll(fds, 2, timeoutMs);
        }
    }
};

std::optional<std::filesystem::path> PortalDocumentChooser::LocalFileOf(const std::string& uri)
{
    if (uri.size() < kFileScheme.size() ||
        !base::EqualsIgnoringAsciiCase(std::string_view(uri).substr(0, kFileScheme.size()),
                                       kFileScheme))
        return std::nullopt;
    const auto rest = std::string_view(uri).substr(kFileScheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto host = rest.substr(0, slash);
    if (!host.empty() && !base::EqualsIgnoringAsciiCase(host, "localhost"))
        return std::nullopt;
    std::string decoded;
    try {
        decoded = base::PercentDecode(rest.substr(slash));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // An encoded "%00" decodes to a null character, at which system calls would cut the path short
    // and name another file.
    if (decoded.find('\0') != std::string::npos)
        return std::nullopt;
    std::filesystem::path path(decoded);
    if (!path.is_absolute())
        return std::nullopt;
    // Resolves "." and ".." in the text alone, so "/tmp/a/../b" becomes "/tmp/b" without looking
    // at symbolic links.
    return path.lexically_normal();
}

// Code 1 is a plain cancel, and any code other than 0 and 1 is logged and treated as a cancel too.
// Only code 0 goes on to the addresses.
PortalDocumentChooser::Answer PortalDocumentChooser::ReadAnswer(
    std::uint32_t code, const std::optional<std::vector<std::string>>& uris, base::ILogger& logger)
{
    Answer answer;
    if (code == kCancelledByUser) {
        answer.outcome = Outcome::Cancelled;
        return answer;
    }
    if (code != kChosen) {
        logger.Info("The desktop's file chooser ended without a choice (code {})", code);
        answer.outcome = Outcome::Cancelled;
        return answer;
    }
    if (!uris) {
        logger.Warning("Dropped a file chooser answer without a list of chosen files");
        return answer;
    }
    // One bad address does not spoil the rest: with three addresses, one of them on another host,
    // the two local paths are kept. If none is left, the outcome is not set to Chosen.
    for (const auto& uri : *uris) {
        if (auto path = LocalFileOf(uri))
            answer.paths.push_back(std::move(*path));
        else
            logger.Warning("Left out a chosen file that is not on this computer: {}",
                           base::RedactAddress(uri));
    }
    if (!answer.paths.empty())
        answer.outcome = Outcome::Chosen;
    return answer;
}

// Opens a connection only to learn whether there is a session bus and closes it again, since each
// request opens its own. A null result means the caller has to use another chooser; a missing
// logger throws instead.
std::shared_ptr<PortalDocumentChooser>
PortalDocumentChooser::Connect(std::shared_ptr<IDocumentChooser> fallback,
                               std::shared_ptr<base::ILogger> logger, DocumentChooserTexts texts,
                               std::string busAddress)
{
    if (!logger)
        throw std::invalid_argument("PortalDocumentChooser needs a logger");
    int result = 0;
    sd_bus* bus = SessionBusConnection::OpenBare(busAddress, result);
    if (!bus) {
        logger->Info("No session bus; files are chosen in Tavlo's own file chooser ({})", -result);
        return nullptr;
    }
    sd_bus_flush_close_unref(bus);
    return std::shared_ptr<PortalDocumentChooser>(new PortalDocumentChooser(
        std::move(fallback), std::move(logger), std::move(texts), std::move(busAddress)));
}

PortalDocumentChooser::PortalDocumentChooser(std::shared_ptr<IDocumentChooser> fallback,
                                             std::shared_ptr<base::ILogger> logger,
                                             DocumentChooserTexts texts, std::string busAddress)
    : fallback_(std::move(fallback)), logger_(std::move(logger)), texts_(std::move(texts)),
      busAddress_(std::move(busAddress))
{}

// Waits for each thread in turn. Answers not handed over by then are dropped, but work already
// posted to the main thread still runs.
PortalDocumentChooser::~PortalDocumentChooser()
{
    for (const auto& request : requests_)
        request->Stop();
}

// Returns without waiting for the user; the picker hears of the result later. The request list has
// no lock, so calls must come from one thread at a time.
void PortalDocumentChooser::Present(std::shared_ptr<DocumentPicker> picker)
{
    if (!picker)
        return;
    std::erase_if(requests_, [](const std::shared_ptr<Request>& request) {
        if (!request->finished)
            return false;
        // Destroying a std::thread that is still joinable ends the process, so even a finished
        // request is joined before it is erased. The wait is short, as the thread has nothing left
        // to do.
        request->Stop();
        return true;
    });
    auto request = std::make_shared<Request>();
    request->picker = std::move(picker);
    request->fallback = fallback_;
    request->logger = logger_;
    request->texts = texts_;
    request->busAddress = busAddress_;
    // The picker is asked here, on the calling thread, so that the request's thread needs only the
    // copies.
    request->types = request->picker->DocumentTypes();
    request->multiple = request->picker->AllowsMultipleSelection();
    request->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (request->wakeFd < 0) {
        request->UseFallback("no event descriptor");
        return;
    }
    auto* raw = request.get();
    request->thread = std::thread([raw] { raw->Run(); });
    requests_.push_back(std::move(request));
}

} // namespace tavlo::device
