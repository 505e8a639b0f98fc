/*
 * Sends desktop notifications over the session bus and turns the server's signals into Responded
 * events on the main thread. Show makes an asynchronous Notify call and files the request's
 * identifier under the message's cookie; OnNotifyReply moves it to a table keyed by the server's
 * id; OnSignal looks that id up, removes the entry and posts the user's answer. Callers and the
 * bus thread share both tables under the connection's lock. Connect has to add the signal match
 * and set the owner before it starts the bus thread.
 */
#include "platform/device/FreedesktopNotifier.h"

#include "platform/async/MainThread.h"
#include "platform/device/SessionBusConnection.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <map>
#include <string_view>

namespace tavlo::device {

namespace {

constexpr const char* kDefaultAction = NotificationResponse::kDefaultActionIdentifier;
// The label of the default action; servers show the click itself rather than this text.
constexpr const char* kDefaultActionLabel = "Open";
// The freedesktop sound theme's name for a new message.
constexpr const char* kMessageSound = "message-new-instant";
// Notifications the server has not closed yet; beyond this the oldest are forgotten, so a
// server that never says "closed" cannot make the table grow without end.
constexpr std::size_t kShownLimit = 256;
// Outside text in the log is cut to this length.
constexpr std::size_t kQuotedTextLimit = 64;

std::string Quoted(std::string_view text)
{
    return std::string(text.substr(0, kQuotedTextLimit));
}

} // namespace

// The state behind the bus callbacks. sd-bus gets it as a raw userdata pointer, so it must outlive
// the connection; the notifier's destructor resets the connection while it still holds this
// object.
struct FreedesktopNotifier::Impl {
    std::shared_ptr<base::ILogger> logger;
    std::string applicationName;
    std::string desktopEntry;
    std::unique_ptr<SessionBusConnection> connection;
    sd_bus_slot* signalSlot = nullptr;
    // Set before the bus thread starts; the posted answers reach the notifier only while it lives.
    std::weak_ptr<FreedesktopNotifier> owner;

    // Under the connection's lock (Use() or a handler on the bus thread).
    std::map<std::uint64_t, std::string> sent;
    // Keyed by the server's id. The first accepted signal removes the entry, so a notification is
    // answered at most once.
    std::map<std::uint32_t, std::string> shown;
    // The bus name that sent the latest successful Notify reply; OnSignal compares the sender of
    // each signal with it.
    std::string serverSender;
    bool refusalLogged = false;

    // Captures a weak reference, so work still queued on the main thread neither keeps the
    // notifier alive nor touches it after it is gone.
    void Post(std::string identifier, std::string action) const
    {
        async::MainThread::Instance().Post(
            [weak = owner, identifier = std::move(identifier), action = std::move(action)] {
                if (auto notifier = weak.lock())
                    notifier->Responded().Raise(identifier, action);
            });
    }

    // Bus thread: the server's answer to Notify names the id it shows the notification under.
    static int OnNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        auto* impl = static_cast<Impl*>(userdata);
        std::uint64_t cookie = 0;
        sd_bus_message_get_reply_cookie(reply, &cookie);
        // Show files the cookie in the same Use call that sends the message, so under the lock the
        // entry exists before its reply is handled.
        const auto found = impl->sent.find(cookie);
        if (found == impl->sent.end())
            return 0;
        auto identifier = std::move(found->second);
        impl->sent.erase(found);
        // Errors arrive through this same callback. The cookie's entry is already gone, so a
        // refused notification leaves nothing behind.
        if (sd_bus_message_is_method_error(reply, nullptr)) {
            const sd_bus_error* error = sd_bus_message_get_error(reply);
            const char* reason = error && error->message ? error->message
                                 : error && error->name  ? error->name
                                                         : "no reason given";
            // Without a server every notification fails the same way: say it once.
            if (!impl->refusalLogged)
                impl->logger->Warning("The desktop's notification server did not show a "
                                      "notification: {}",
                                      Quoted(reason));
            impl->refusalLogged = true;
            return 0;
        }
        std::uint32_t id = 0;
        if (sd_bus_message_read(reply, "u", &id) < 0) {
            impl->logger->Warning("The desktop's notification server answered with unexpected "
                                  "arguments ({})",
                                  Quoted(sd_bus_message_get_signature(reply, 1)));
            return 0;
        }
        const char* sender = sd_bus_message_get_sender(reply);
        impl->serverSender = sender ? sender : "";
        impl->shown[id] = std::move(identifier);
        // The map is ordered by id, so the smallest id goes first: a 257th entry pushes one out
        // and 256 remain.
        while (impl->shown.size() > kShownLimit)
            impl->shown.erase(impl->shown.begin());
        return 0;
    }

    // Bus thread: what the user did with a notification, as the server tells it.
    static int OnSignal(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto* impl = static_cast<Impl*>(userdata);
        const std::string_view member =
            sd_bus_message_get_member(message) ? sd_bus_message_get_member(message) : "";
        const bool invoked = member == "ActionInvoked";
        if (!invoked && member != "NotificationClosed")
            return 0;
        // ActionInvoked carries an id and an action key, NotificationClosed an id and a numeric
        // reason; the format strings of the read below depend on this.
        if (!sd_bus_message_has_signature(message, invoked ? "us" : "uu")) {
            impl->logger->Warning("Dropped a {} signal with unexpected arguments ({})", member,
                                  Quoted(sd_bus_message_get_signature(message, 1)));
            return 0;
        }
        std::uint32_t id = 0;
        const char* action = nullptr;
        std::uint32_t reason = 0;
        const int read = invoked ? sd_bus_message_read(message, "us", &id, &action)
                                 : sd_bus_message_read(message, "uu", &id, &reason);
        if (read < 0) {
            impl->logger->Warning("Dropped a {} signal that could not be read ({})", member, -read);
            return 0;
        }
        const auto found = impl->shown.find(id);
        // Servers broadcast these signals: most name other applications' notifications.
        if (found == impl->shown.end())
            return 0;
        // An id means something only to the server that gave it out, so the signal must come from
        // the name that answered Notify.
        const char* sender = sd_bus_message_get_sender(message);
        if (!sender || impl->serverSender != sender) {
            impl->logger->Warning("Dropped a {} signal from {}, which did not show the "
                                  "notification",
                                  member, Quoted(sender ? sender : "nobody"));
            return 0;
        }
        if (invoked && std::strcmp(action, kDefaultAction) != 0) {
            impl->logger->Warning("Dropped the action \"{}\", which the notification never "
                                  "offered",
                                  Quoted(action));
            return 0;
        }
        // Removed before posting: when a NotificationClosed follows the click on the same
        // notification, it finds no entry and is not reported as a dismissal too.
        auto identifier = std::move(found->second);
        impl->shown.erase(found);
        // A close for a reason other than the user's dismissal, such as a timeout, only forgets
        // the entry and raises nothing.
        if (invoked)
            impl->Post(std::move(identifier), kDefaultAction);
        else if (reason == kDismissedByUser)
            impl->Post(std::move(identifier), NotificationResponse::kDismissActionIdentifier);
        return 0;
    }
};

std::shared_ptr<FreedesktopNotifier>
FreedesktopNotifier::Connect(std::shared_ptr<base::ILogger> logger, const std::string& busAddress,
                             std::string applicationName, std::string desktopEntry)
{
    if (!logger)
        logger = base::FallbackLogger("Notifications");
    int error = 0;
    auto connection = SessionBusConnection::Open(busAddress, error);
    if (!connection) {
        logger->Info("No session bus; desktop notifications stay off ({})", std::strerror(error));
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->logger = logger;
    impl->applicationName = std::move(applicationName);
    impl->desktopEntry = std::move(desktopEntry);
    // The match is added before the bus thread starts, so no signal is handled while the rest of
    // the setup is unfinished. Failures come back as negative errno values, hence the sign change
    // for strerror.
    const int result = connection->Use([&](sd_bus* bus) {
        return sd_bus_match_signal(bus, &impl->signalSlot, nullptr, kServerPath, kServerInterface,
                                   nullptr, &Impl::OnSignal, impl.get());
    });
    if (result < 0) {
        logger->Warning("Cannot hear the desktop's notification server; desktop notifications "
                        "stay off ({})",
                        std::strerror(-result));
        return nullptr;
    }
    impl->connection = std::move(connection);
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<FreedesktopNotifier> notifier(new FreedesktopNotifier(impl));
    impl->owner = notifier;
    impl->connection->Start(logger);
    return notifier;
}

FreedesktopNotifier::FreedesktopNotifier(std::shared_ptr<Impl> impl) : impl_(std::move(impl))
{}

FreedesktopNotifier::~FreedesktopNotifier()
{
    // The slot is released while its connection still exists, and under the lock, so it cannot
    // race with a handler on the bus thread.
    impl_->connection->Use([this](sd_bus*) {
        if (impl_->signalSlot)
            impl_->signalSlot = sd_bus_slot_unref(impl_->signalSlot);
        return 0;
    });
    // Joins the bus thread: no handler runs once the connection is gone.
    impl_->connection.reset();
}

bool FreedesktopNotifier::Show(const NotificationRequest& request)
{
    const auto& content = request.Content;
    // Subtitle and body share the one body text: "Ann" and "Hi" become two lines, and if either is
    // empty the other stands alone without a line break.
    std::string body = content.Subtitle;
    if (!content.Body.empty())
        body += body.empty() ? content.Body : "\n" + content.Body;
    auto& impl = *impl_;
    const int result = impl.connection->Use([&](sd_bus* bus) {
        sd_bus_message* call = nullptr;
        // Each later step runs only if r is not negative, so r keeps the first error and every
        // path reaches the single unref at the end.
        int r = sd_bus_message_new_method_call(bus, &call, kServerName, kServerPath,
                                               kServerInterface, "Notify");
        // The 0 is the id of a notification to replace; zero means none, so each call shows a new
        // one. The desktop entry's name fills the icon argument.
        if (r >= 0)
            r = sd_bus_message_append(call, "susss", impl.applicationName.c_str(), 0u,
                                      impl.desktopEntry.c_str(), content.Title.c_str(),
                                      body.c_str());
        // Actions travel as a flat list of key and label pairs, so one action makes an array of 2
        // strings.
        if (r >= 0)
            r = sd_bus_message_append(call, "as", 2, kDefaultAction, kDefaultActionLabel);
        // The hints dictionary is opened by hand because its number of entries varies: the sound
        // is added only on request.
        if (r >= 0)
            r = sd_bus_message_open_container(call, 'a', "{sv}");
        if (r >= 0)
            r = sd_bus_message_append(call, "{sv}", "desktop-entry", "s",
                                      impl.desktopEntry.c_str());
        if (r >= 0 && content.PlaysDefaultSound)
            r = sd_bus_message_append(call, "{sv}", "sound-name", "s", kMessageSound);
        if (r >= 0)
            r = sd_bus_message_close_container(call);
        // -1: the server decides how long the notification stays.
        if (r >= 0)
            r = sd_bus_message_append(call, "i", -1);
        if (r >= 0)
            r = sd_bus_call_async(bus, nullptr, call, &Impl::OnNotifyReply, &impl, 0);
        std::uint64_t cookie = 0;
        // The cookie is assigned on sending, so it can be read only after the call has been
        // queued.
        if (r >= 0 && sd_bus_message_get_cookie(call, &cookie) >= 0)
            impl.sent[cookie] = request.Identifier;
        // Drops only this function's reference; sd-bus holds its own for as long as the message is
        // queued.
        sd_bus_message_unref(call);
        return r;
    });
    if (result < 0)
        impl.logger->Warning("The desktop notification could not be sent ({})",
                             std::strerror(-result));
    // True means the call was handed to the bus, not that the server showed anything; a refusal
    // arrives later in OnNotifyReply.
    return result >= 0;
}

void FreedesktopNotifier::ShowBadge(std::int32_t count)
{
    const auto application = "application://" + impl_->desktopEntry + ".desktop";
    const int result = impl_->connection->Use([&](sd_bus* bus) {
        // Variadic arguments are not converted to match the signature, so the count is widened to
        // the 64 bits that "x" reads. A count of 0 or less is sent with count-visible false, which
        // hides the badge.
        return sd_bus_emit_signal(bus, kLauncherEntryPath, kLauncherEntryInterface, "Update",
                                  "sa{sv}", application.c_str(), 2, "count", "x",
                                  std::int64_t(count), "count-visible", "b", count > 0 ? 1 : 0);
    });
    if (result < 0)
        impl_->logger->Debug("The launcher's count could not be sent ({})", std::strerror(-result));
}

} // namespace tavlo::device
