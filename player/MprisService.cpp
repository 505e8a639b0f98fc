/*
 * Answers MPRIS calls and property reads on the session bus and turns transport commands into
 * calls on the playback control. A call enters through the sd-bus vtables on the bus thread, is
 * posted to the main thread, runs there against the control or the adjacent playback, and is
 * answered through the connection's lock. In the other direction, engine events and SetTitle store
 * new state first and then emit a change signal, for which sd-bus reads the value back through the
 * getters. Impl is shared, so a posted command can outlive the service; it then finds no
 * connection and sends no reply.
 */
#include "player/MprisService.h"

#include "platform/async/MainThread.h"
#include "platform/device/SessionBusConnection.h"
#include "player/PlayerEngine.h"

#include <systemd/sd-bus.h>

#include <unistd.h>

#include <atomic>
#include <string_view>

namespace tavlo::player {

namespace {

constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// Track ids are ours to name, outside the /org/mpris namespace that MPRIS keeps for itself.
constexpr const char* kTrackPathPrefix = "/org/tavlo/Track/";

// Gives the spellings MPRIS defines for PlaybackStatus. Stopped, like a number outside the enum,
// ends at the last return.
const char* StatusText(MprisService::PlaybackStatus status)
{
    switch (status) {
    case MprisService::PlaybackStatus::Playing:
        return "Playing";
    case MprisService::PlaybackStatus::Paused:
        return "Paused";
    case MprisService::PlaybackStatus::Stopped:
        break;
    }
    return "Stopped";
}

} // namespace

// State behind the vtables. sd-bus holds it as a raw userdata pointer, so the slots must be gone
// before it is freed; posted commands hold it through shared_from_this, which needs it to be owned
// by a shared_ptr, as Start arranges.
struct MprisService::Impl : std::enable_shared_from_this<MprisService::Impl> {
    std::shared_ptr<IPlaybackControl> control;
    std::shared_ptr<IAdjacentPlayback> adjacent;
    std::shared_ptr<base::ILogger> logger;
    std::string busName;

    // Null once the service ends. Its handlers run on its thread under its lock; replies and
    // signals from the main thread go through Use().
    std::unique_ptr<device::SessionBusConnection> connection;
    sd_bus_slot* rootSlot = nullptr;
    sd_bus_slot* playerSlot = nullptr;
    sd_bus_slot* filterSlot = nullptr;
    // Atomic because the main thread writes it outside the connection's lock while the getter may
    // read it on the bus thread.
    std::atomic<int> status{int(PlaybackStatus::Stopped)};
    // Under the connection's lock: written on the main thread, read by the property getter.
    std::string title;
    // Goes up with each change of title, including a change to empty, and forms the end of the
    // track id.
    std::uint64_t trackNumber = 0;

    // Main thread.
    void Close()
    {
        if (!connection)
            return;
        // The slots are dropped under the lock and while the bus is still open. Without them
        // sd-bus no longer calls handlers with this object as userdata. sd_bus_slot_unref returns
        // null, which clears the member as well.
        connection->Use([this](sd_bus*) {
            if (rootSlot)
                rootSlot = sd_bus_slot_unref(rootSlot);
            if (playerSlot)
                playerSlot = sd_bus_slot_unref(playerSlot);
            if (filterSlot)
                filterSlot = sd_bus_slot_unref(filterSlot);
            return 0;
        });
        // From here on a posted command sees a null connection and does not try to reply.
        connection.reset();
    }

    // Bus thread, inside sd_bus_process: keep the call, run the command on the main thread and
    // reply from there.
    static int OnMethod(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto* impl = static_cast<Impl*>(userdata);
        // Copied here, inside the dispatch, so the main thread need not read the message outside
        // the lock.
        std::string member = sd_bus_message_get_member(message);
        // sd-bus drops its own reference once the handler returns, but the reply is built from
        // this message later. Both paths of the posted work give this reference back.
        sd_bus_message_ref(message);
        // Keeps the state alive until the posted work has run, even if the service is destroyed in
        // between.
        auto self = impl->shared_from_this();
        async::MainThread::Instance().Post([self, message, member] {
            auto result = RemoteCommandResult::Success;
            if (self->control) {
                auto& control = *self->control;
                if (member == "Play")
                    result = RemotePlay(control);
                else if (member == "Pause")
                    result = RemotePause(control);
                else if (member == "Stop")
                    result = RemoteStop(control);
                else if (member == "PlayPause")
                    result = RemotePlayPause(control);
            }
            // These do not touch the result, so Next and Previous are answered with success even
            // when there is no adjacent playback.
            if (self->adjacent && (member == "Next" || member == "Previous"))
                self->adjacent->PlayAdjacent(member == "Next" ? 1 : -1);
            // The message is let go under the lock too: sd-bus objects are not thread-safe.
            if (!self->connection) {
                // The service closed while the command was waiting: the command has run, but there
                // is no bus left to answer on.
                sd_bus_message_unref(message);
                return;
            }
            self->connection->Use([&](sd_bus*) {
                // A refused command becomes a D-Bus error. Pause on a player that is not playing,
                // for one, answers "Pause does not fit the player's state".
                const int replied = result == RemoteCommandResult::Success
                                        ? sd_bus_reply_method_return(message, "")
                                        : sd_bus_reply_method_errorf(
                                              message, kCommandFailedError,
                                              "%s does not fit the player's state", member.c_str());
                sd_bus_message_unref(message);
                return replied;
            });
        });
        // A positive result tells sd-bus that the call is taken care of, so it sends no answer of
        // its own while the real one is pending.
        return 1;
    }

    // Raise and Quit are answered with an empty success and do nothing else, in line with CanRaise
    // and CanQuit being false.
    static int OnIgnored(sd_bus_message* message, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(message, "");
    }

    static int GetStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void* userdata, sd_bus_error*)
    {
        const auto* impl = static_cast<const Impl*>(userdata);
        return sd_bus_message_append(reply, "s", StatusText(PlaybackStatus(impl->status.load())));
    }

    // The appended value travels as a C variadic argument and must match the type letter: "b"
    // takes an int, not a bool.
    static int GetTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                       sd_bus_error*)
    {
        return sd_bus_message_append(reply, "b", 1);
    }

    // Next and Previous share this answer. The adjacent playback is set before the connection
    // opens and not replaced later, so the value needs no change signal.
    static int GetCanGoAdjacent(sd_bus*, const char*, const char*, const char*,
                                sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        const auto* impl = static_cast<const Impl*>(userdata);
        return sd_bus_message_append(reply, "b", impl->adjacent ? 1 : 0);
    }

    static int GetFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "b", 0);
    }

    static int GetIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "Tavlo");
    }

    // The installed desktop entry (tavlo.desktop), whose name and icon the desktop shows.
    static int GetDesktopEntry(sd_bus*, const char*, const char*, const char*,
                               sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "tavlo");
    }

    // For an array the first argument is the element count, so 0 alone writes an empty list.
    static int GetNoTexts(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                          void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "as", 0);
    }

    static int GetOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                      sd_bus_error*)
    {
        return sd_bus_message_append(reply, "d", 1.0);
    }

    // The cast matters: "x" reads 64 bits from the variadic arguments, and a plain 0 would pass an
    // int.
    static int GetZero(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                       sd_bus_error*)
    {
        return sd_bus_message_append(reply, "x", std::int64_t(0));
    }

    // No title yet: no track, as MPRIS says an empty player answers.
    static int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* userdata, sd_bus_error*)
    {
        const auto* impl = static_cast<const Impl*>(userdata);
        if (impl->title.empty())
            return sd_bus_message_append(reply, "a{sv}", 0);
        // The first title gets /org/tavlo/Track/1. If it is then cleared and another one set, that
        // one gets /org/tavlo/Track/3, as clearing counts too.
        const auto trackId = kTrackPathPrefix + std::to_string(impl->trackNumber);
        // The 2 is the number of dictionary entries; each is a key, the type of its variant and
        // the value.
        return sd_bus_message_append(reply, "a{sv}", 2, "mpris:trackid", "o", trackId.c_str(),
                                     "xesam:title", "s", impl->title.c_str());
    }

    // Sees every incoming message before the object does. Our methods take no arguments; a
    // call that brings some is logged here and then refused by sd-bus with InvalidArgs.
    static int OnIncoming(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        const auto* impl = static_cast<const Impl*>(userdata);
        // Replies and signals also pass through the filter and are of no interest here.
        if (!sd_bus_message_is_method_call(message, nullptr, nullptr))
            return 0;
        const char* path = sd_bus_message_get_path(message);
        const char* interface = sd_bus_message_get_interface(message);
        if (!path || std::string_view(path) != kObjectPath || !interface ||
            (std::string_view(interface) != kRootInterface &&
             std::string_view(interface) != kPlayerInterface))
            return 0;
        // The 1 asks for the signature of the whole message rather than of the container being
        // read. It is empty for a call without arguments.
        const char* signature = sd_bus_message_get_signature(message, 1);
        if (signature && *signature)
            impl->logger->Warning("Dropped a bus call {}.{} with unexpected arguments ({})",
                                  interface, sd_bus_message_get_member(message), signature);
        // Zero lets sd-bus carry on to the object's vtable. A positive value would end the
        // dispatch here and the method would not run.
        return 0;
    }
};

namespace {

// sd-bus keeps a pointer to the table rather than a copy, so it must live as long as the slot;
// static storage sees to that. The empty strings after a method's name are its argument and result
// signatures.
const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", MprisService::Impl::OnIgnored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", MprisService::Impl::OnIgnored, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", MprisService::Impl::GetFalse, 0, 0),
    SD_BUS_PROPERTY("CanRaise", "b", MprisService::Impl::GetFalse, 0, 0),
    SD_BUS_PROPERTY("HasTrackList", "b", MprisService::Impl::GetFalse, 0, 0),
    SD_BUS_PROPERTY("Identity", "s", MprisService::Impl::GetIdentity, 0, 0),
    SD_BUS_PROPERTY("DesktopEntry", "s", MprisService::Impl::GetDesktopEntry, 0, 0),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", MprisService::Impl::GetNoTexts, 0, 0),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", MprisService::Impl::GetNoTexts, 0, 0),
    SD_BUS_VTABLE_END};

// PlaybackStatus and Metadata carry the emits-change flag, which sd-bus needs before it will
// signal them; a new property that is to be signalled needs it as well. The transport methods
// share OnMethod, which tells them apart by member name, so a method added here also needs a
// branch there.
const sd_bus_vtable kPlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Play", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Next", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", MprisService::Impl::OnMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("PlaybackStatus", "s", MprisService::Impl::GetStatus, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Rate", "d", MprisService::Impl::GetOne, 0, 0),
    SD_BUS_PROPERTY("MinimumRate", "d", MprisService::Impl::GetOne, 0, 0),
    SD_BUS_PROPERTY("MaximumRate", "d", MprisService::Impl::GetOne, 0, 0),
    SD_BUS_PROPERTY("Volume", "d", MprisService::Impl::GetOne, 0, 0),
    SD_BUS_PROPERTY("Position", "x", MprisService::Impl::GetZero, 0, 0),
    SD_BUS_PROPERTY("Metadata", "a{sv}", MprisService::Impl::GetMetadata, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanGoNext", "b", MprisService::Impl::GetCanGoAdjacent, 0, 0),
    SD_BUS_PROPERTY("CanGoPrevious", "b", MprisService::Impl::GetCanGoAdjacent, 0, 0),
    SD_BUS_PROPERTY("CanPlay", "b", MprisService::Impl::GetTrue, 0, 0),
    SD_BUS_PROPERTY("CanPause", "b", MprisService::Impl::GetTrue, 0, 0),
    SD_BUS_PROPERTY("CanSeek", "b", MprisService::Impl::GetFalse, 0, 0),
    SD_BUS_PROPERTY("CanControl", "b", MprisService::Impl::GetTrue, 0, 0),
    SD_BUS_VTABLE_END};

} // namespace

RemoteCommandResult MprisService::RemotePlay(IPlaybackControl& control)
{
    if (control.IsPlaying())
        return RemoteCommandResult::CommandFailed;
    control.Resume();
    return RemoteCommandResult::Success;
}

RemoteCommandResult MprisService::RemotePause(IPlaybackControl& control)
{
    if (!control.IsPlaying())
        return RemoteCommandResult::CommandFailed;
    control.Pause();
    return RemoteCommandResult::Success;
}

RemoteCommandResult MprisService::RemoteStop(IPlaybackControl& control)
{
    if (!control.IsPlaying())
        return RemoteCommandResult::CommandFailed;
    control.Stop();
    return RemoteCommandResult::Success;
}

// Picks the command that fits the state at this moment. The chosen command checks the state again,
// so it can still fail if playback changes between the two reads.
RemoteCommandResult MprisService::RemotePlayPause(IPlaybackControl& control)
{
    return control.IsPlaying() ? RemotePause(control) : RemotePlay(control);
}

std::unique_ptr<MprisService> MprisService::Start(std::shared_ptr<IPlaybackControl> control,
                                                  std::shared_ptr<base::ILogger> logger,
                                                  const std::string& busAddress,
                                                  std::shared_ptr<IAdjacentPlayback> adjacent)
{
    // A shared_ptr from the start, since OnMethod calls shared_from_this on it.
    auto impl = std::make_shared<Impl>();
    impl->control = std::move(control);
    impl->adjacent = std::move(adjacent);
    impl->logger = std::move(logger);

    int error = 0;
    impl->connection = device::SessionBusConnection::Open(busAddress, error);
    if (!impl->connection) {
        impl->logger->Info("No session bus; media keys stay off ({})", error);
        return nullptr;
    }
    impl->busName = kBusName;
    const int result = impl->connection->Use([&](sd_bus* bus) {
        // The filter and both interfaces are in place before the name is requested, so a client
        // that sees the name appear also finds the object. A failed step skips the ones after it
        // and its error is returned.
        int r = sd_bus_add_filter(bus, &impl->filterSlot, Impl::OnIncoming, impl.get());
        if (r >= 0)
            r = sd_bus_add_object_vtable(bus, &impl->rootSlot, kObjectPath, kRootInterface,
                                         kRootVtable, impl.get());
        if (r >= 0)
            r = sd_bus_add_object_vtable(bus, &impl->playerSlot, kObjectPath, kPlayerInterface,
                                         kPlayerVtable, impl.get());
        // Any failure to get the plain name leads to a second try. Process 4321 would ask for
        // org.mpris.MediaPlayer2.tavlo.instance4321; if that fails too, the service does not
        // start.
        if (r >= 0 && sd_bus_request_name(bus, impl->busName.c_str(), 0) < 0) {
            // Another instance owns the name; the desktop finds ours under the instance suffix.
            impl->busName = std::string(kBusName) + ".instance" + std::to_string(::getpid());
            r = sd_bus_request_name(bus, impl->busName.c_str(), 0);
        }
        return r;
    });
    if (result < 0) {
        impl->logger->Warning("Could not publish the player on the session bus ({})", -result);
        // Some slots may already exist and point at impl, which goes away when this function
        // returns.
        impl->Close();
        return nullptr;
    }
    // Comes last, once the handlers are registered and the name is owned.
    impl->connection->Start(impl->logger);
    return std::unique_ptr<MprisService>(new MprisService(std::move(impl)));
}

MprisService::MprisService(std::shared_ptr<Impl> impl) : impl_(std::move(impl))
{}

MprisService::~MprisService()
{
    // The engine's handlers hold a bare pointer to this object, so they are disconnected before
    // anything is taken down.
    subscriptions_.clear();
    impl_->Close();
}

void MprisService::SetPlaybackStatus(PlaybackStatus status)
{
    // The exchange stores the new status and returns the old one, so a repeated status sends no
    // signal. Storing comes first because sd-bus calls GetStatus to fill the signal.
    if (impl_->status.exchange(int(status)) == int(status) || !impl_->connection)
        return;
    impl_->connection->Use([](sd_bus* bus) {
        return sd_bus_emit_properties_changed(bus, kObjectPath, kPlayerInterface, "PlaybackStatus",
                                              nullptr);
    });
}

void MprisService::SetTitle(std::string title)
{
    if (!impl_->connection)
        return;
    auto& impl = *impl_;
    impl.connection->Use([&](sd_bus* bus) {
        // The comparison and the change happen under the lock, as GetMetadata reads both fields on
        // the bus thread. Setting the same title again keeps the track id and stays silent.
        if (impl.title == title)
            return 0;
        impl.title = std::move(title);
        ++impl.trackNumber;
        return sd_bus_emit_properties_changed(bus, kObjectPath, kPlayerInterface, "Metadata",
                                              nullptr);
    });
}

void MprisService::Follow(PlayerEngine& engine)
{
    // The subscriptions are kept in the service and end with it. The end of an item is published
    // as Stopped, since MPRIS has no status for it.
    subscriptions_.push_back(
        engine.Playing.Subscribe([this] { SetPlaybackStatus(PlaybackStatus::Playing); }));
    subscriptions_.push_back(
        engine.Paused.Subscribe([this] { SetPlaybackStatus(PlaybackStatus::Paused); }));
    subscriptions_.push_back(
        engine.Stopped.Subscribe([this] { SetPlaybackStatus(PlaybackStatus::Stopped); }));
    subscriptions_.push_back(
        engine.PlaybackEnded.Subscribe([this] { SetPlaybackStatus(PlaybackStatus::Stopped); }));
}

const std::string& MprisService::BusName() const
{
    return impl_->busName;
}

} // namespace tavlo::player
