#include "core/app/playlists/AppCoordinator.h"

#include "core/app/CoreConstants.h"
#include "core/ingest/NumberedTitle.h"
#include "core/models/CompositeReference.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskPool.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace tavlo::app {

namespace {

// Fixed texts of the coordinator's notifications and log lines.
constexpr const char* kTag = "Playlist work";
constexpr const char* kStoredTitle = "Playlist ready";
constexpr const char* kStoredSubtitle = "Playlist \"{0}\" was loaded";
constexpr const char* kStoredBody = "{0} groups, {1} entries";
constexpr const char* kImportTitle = "Playlist import";
constexpr const char* kImportNotFound = "Playlist \"{0}\" was not found.";
constexpr const char* kImportFailed = "Playlist \"{0}\" could not be imported.";
constexpr const char* kImportInterrupted = "The import of playlist \"{0}\" was interrupted.";
constexpr const char* kUpdateTitle = "Playlist update";
constexpr const char* kUpdateBody = "Updating playlist \"{0}\"";
// The member of a notice payload that holds the playlist address.
constexpr const char* kPayloadMember = "playlist";

bool IsEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

void CorrectTitle(models::ChannelModel& entry)
{
    if (entry.Text2 == entry.Text4 && entry.Text2 != entry.Text1)
        entry.Text2 = entry.Text1;
    std::optional<ingest::NumberedTitle> title;
    try {
        title = ingest::NumberedTitleParser::ParseNumberedTitle(entry.Text1.value_or(""));
    } catch (const std::invalid_argument&) {
        // A number too large for a season or episode: the line keeps its name.
        title.reset();
    }
    if (title && title->IsValid()) {
        entry.Text2 = title->Title;
        entry.OptionalInteger2 = title->First;
        entry.OptionalInteger1 = title->Second;
    }
}

async::Task<void> HandleTextAsync(std::weak_ptr<AppCoordinator> weakSelf, std::string text,
                                  bool notify);

} // namespace

AppCoordinator::AppCoordinator(Services services) : services_(std::move(services))
{
    const std::pair<const void*, const char*> required[] = {
        {services_.Loggers.get(), "logger factory"},
        {services_.Resolver.get(), "playlist resolver"},
        {services_.PlaylistStore.get(), "playlist store"},
        {services_.ContentStore.get(), "content store"},
        {services_.Links.get(), "link service"},
        {services_.PlaylistSource.get(), "playlist source"},
        {services_.Refresher.get(), "content refresher"},
        {services_.Notifier.get(), "notifier"},
        {services_.Dialogs.get(), "dialog service"},
        {services_.Texts.get(), "text provider"},
        {services_.Reader.get(), "playlist reader"},
        {services_.EntryLookup.get(), "entry lookup"},
        {services_.TextTrigger.get(), "text trigger"},
        {services_.PayloadTrigger.get(), "payload trigger"},
    };
    for (const auto& [service, name] : required)
        if (service == nullptr)
            throw std::invalid_argument(std::string("AppCoordinator needs a ") + name);
    if (!services_.Clock)
        services_.Clock = std::make_shared<base::SystemClock>();
    logger_ = services_.Loggers->CreateLogger("AppCoordinator");
    textSubscription_ = services_.TextTrigger->Raised.Subscribe(
        [this](const void* sender, std::string text) { OnPlaylistTextRaised(sender, text); });
    payloadSubscription_ = services_.PayloadTrigger->Raised.Subscribe(
        [this](const void* sender, std::string text) { OnPlaylistPayloadRaised(sender, text); });
}

AppCoordinator::~AppCoordinator() = default;

std::string AppCoordinator::NotificationIdentifier(const std::optional<base::Guid>& playlist)
{
    return fmt::format(fmt::runtime(kPlaylistNotificationFormat),
                       playlist.value_or(base::Guid::Empty()).ToString());
}

std::string AppCoordinator::Text(const char* key) const
{
    return services_.Texts->GetText(std::nullopt, std::nullopt, key);
}

async::Task<void> AppCoordinator::SetStateAsync(std::optional<base::Guid> playlist,
                                                PlaylistState state, async::CancellationToken token)
{
    co_await services_.PlaylistStore->SetStateAsync(playlist.value_or(base::Guid::Empty()), state,
                                                    token);
}

async::Task<void> AppCoordinator::NotifyAsync(models::NotificationMessage message,
                                              async::CancellationToken token)
{
    message.Badge = 1;
    co_await services_.Notifier->ShowAsync(std::move(message), token);
}

void AppCoordinator::ShowAlert(std::string message)
{
    auto dialogs = services_.Dialogs;
    auto title = Text(kErrorTitleKey);
    // The dialogs belong to the main thread; the playlist work runs on the pool.
    async::MainThread::Instance().Post(
        [dialogs, message = std::move(message), title = std::move(title)] {
            dialogs->Alert(message, title);
        });
}

void AppCoordinator::SetLoading(bool shown)
{
    auto dialogs = services_.Dialogs;
    async::MainThread::Instance().Post([dialogs, shown] {
        if (shown)
            dialogs->ShowLoading();
        else
            dialogs->HideLoading();
    });
}

async::Task<std::optional<std::vector<PlaylistGroup>>>
AppCoordinator::ReadPlaylistAsync(models::ServiceRecordK playlist, bool showAlerts,
                                  async::CancellationToken token)
{
    const std::string address = playlist.Text3.value_or("");
    const bool plain = IsEmpty(playlist.Text2) && IsEmpty(playlist.Text6);
    PlaylistDownload download;
    if (plain) {
        download = co_await services_.PlaylistSource->DownloadAsync(address, token);
    } else {
        download = co_await services_.PlaylistSource->DownloadAsync(
            address, playlist.Text2.value_or(""), playlist.Text6.value_or(""), token);
    }
    if (!download.Data) {
        logger_->Error("{}: the download of {} failed (status {}): {}", kTag,
                       base::RedactAddress(address),
                       download.StatusCode ? std::to_string(*download.StatusCode) : "none",
                       base::RedactText(download.Error.value_or("no detail")));
        if (showAlerts && !IsEmpty(download.Error))
            ShowAlert(base::RedactText(*download.Error));
        co_await SetStateAsync(playlist.Id, PlaylistState::Failed, token);
        co_return std::nullopt;
    }
    co_await SetStateAsync(playlist.Id, PlaylistState::Downloaded, token);
    auto data = std::make_shared<const std::string>(std::move(*download.Data));
    const auto format = services_.Reader->DetectFormat(*data);
    if (!format || !services_.Reader->HasParser(*format)) {
        logger_->Info("{}: {} is not a playlist this system reads", kTag,
                      base::RedactAddress(address));
        if (showAlerts)
            ShowAlert(Text(kFormatNotRecognisedKey));
        co_await SetStateAsync(playlist.Id, PlaylistState::Failed, token);
        co_return std::nullopt;
    }
    auto groups = co_await services_.Reader->ReadAsync(data, *format);
    co_return groups;
}

async::Task<void> AppCoordinator::UpdatePlaylistAsync(models::ServiceRecordK playlist,
                                                      bool showLoading,
                                                      async::CancellationToken token)
{
    if (showLoading)
        SetLoading(true);
    std::exception_ptr error;
    try {
        co_await SetStateAsync(playlist.Id, PlaylistState::Updating, token);
        auto groups = co_await ReadPlaylistAsync(playlist, true, token);
        if (groups) {
            PlaylistContent content{playlist, std::move(*groups)};
            co_await StorePlaylistContentAsync(std::move(content), token);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logger_->Error(error, kTag);
        std::exception_ptr stateError;
        try {
            co_await SetStateAsync(playlist.Id, PlaylistState::Failed, {});
        } catch (...) {
            stateError = std::current_exception();
        }
        if (stateError)
            logger_->Error(stateError, "Playlist work: the failed state could not be written");
    }
    if (showLoading)
        SetLoading(false);
}

async::Task<void> AppCoordinator::StorePlaylistContentAsync(PlaylistContent content,
                                                            async::CancellationToken token)
{
    auto& playlist = content.Playlist;
    co_await SetStateAsync(playlist.Id, PlaylistState::Storing, token);
    std::size_t groupCount = 0;
    std::size_t entryCount = 0;
    std::vector<PlaylistGroup> groups;
    if (content.Groups)
        groups = std::move(*content.Groups);
    std::int32_t position = 0;
    for (auto& group : groups) {
        group.Id = base::Guid::NewSequential();
        group.PlaylistId = playlist.Id;
        if (group.Entries) {
            for (auto& entry : *group.Entries) {
                entry.Id = base::Guid::NewSequential();
                entry.OwnerKey = playlist.Id;
                entry.Integer1 = position++;
                CorrectTitle(entry);
                ++entryCount;
            }
        }
        ++groupCount;
    }
    co_await services_.ContentStore->SaveContentAsync(std::move(groups), token);
    co_await SetStateAsync(playlist.Id, PlaylistState::Ready, token);
    co_await services_.Refresher->RefreshAsync(std::nullopt, token);
    if (groupCount > 0 && entryCount > 0) {
        models::NotificationMessage message;
        message.Identifier = NotificationIdentifier(playlist.Id);
        message.Title = kStoredTitle;
        message.Subtitle = fmt::format(fmt::runtime(kStoredSubtitle), playlist.Text1.value_or(""));
        message.Body = fmt::format(fmt::runtime(kStoredBody), groupCount, entryCount);
        co_await NotifyAsync(std::move(message), token);
    }
}

async::Task<void> AppCoordinator::ImportPlaylistAsync(std::string text,
                                                      async::CancellationToken token,
                                                      std::optional<std::string> password)
{
    std::optional<std::string> keptName;
    std::optional<base::Guid> keptId;
    bool busy = false;
    std::exception_ptr error;
    std::optional<async::AsyncLock::Releaser> held;
    try {
        held = co_await lock_.LockAsync(services_.ImportLockTimeout, token);
        if (!held) {
            logger_->Info("{}: another import holds the lock; this one is dropped", kTag);
            busy = true;
        } else if (text.empty()) {
            logger_->Info("{}: nothing to import", kTag);
        } else {
            auto lookup = co_await services_.Resolver->LookupAsync(text, token, true);
            if (lookup) {
                keptName = lookup->Name;
                keptId = lookup->Id;
            }
            if (!lookup || !lookup->Id) {
                logger_->Info("{}: {} names no playlist", kTag, base::RedactText(text));
                models::NotificationMessage message;
                message.Title = kImportTitle;
                message.Body = fmt::format(fmt::runtime(kImportNotFound), keptName.value_or(""));
                co_await NotifyAsync(std::move(message), token);
            } else {
                logger_->Info("{}: importing \"{}\" from {}", kTag, lookup->Name.value_or(""),
                              base::RedactAddress(lookup->SourceText.value_or("")));
                co_await SetStateAsync(lookup->Id, PlaylistState::Updating, token);
                if (password && !password->empty())
                    lookup->Password = password;
                auto imported = co_await services_.PlaylistSource->ImportAsync(*lookup, token);
                if (!imported.Data) {
                    logger_->Info("{}: \"{}\" could not be imported: {}", kTag,
                                  keptName.value_or(""),
                                  base::RedactText(imported.Error.value_or("no detail")));
                    co_await SetStateAsync(keptId, PlaylistState::Failed, token);
                    models::NotificationMessage message;
                    message.Identifier = NotificationIdentifier(keptId);
                    message.Title = kImportTitle;
                    message.Body = fmt::format(fmt::runtime(kImportFailed), keptName.value_or(""));
                    co_await NotifyAsync(std::move(message), token);
                } else {
                    logger_->Info("{}: imported \"{}\"", kTag,
                                  imported.Data->Playlist.Text1.value_or(""));
                    co_await StorePlaylistContentAsync(std::move(*imported.Data), token);
                }
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (busy) {
        // The user asked for this import; say why nothing happens.
        models::NotificationMessage message;
        message.Title = kImportTitle;
        message.Body = Text(kImportLockBusyKey);
        co_await NotifyAsync(std::move(message), {});
    }
    if (error) {
        logger_->Error(error, kTag);
        if (keptId) {
            std::exception_ptr stateError;
            try {
                co_await SetStateAsync(keptId, PlaylistState::Failed, {});
            } catch (...) {
                stateError = std::current_exception();
            }
            if (stateError)
                logger_->Error(stateError, "Playlist work: the failed state could not be written");
        }
        if (!IsEmpty(keptName)) {
            models::NotificationMessage message;
            message.Identifier = NotificationIdentifier(keptId);
            message.Title = kImportTitle;
            message.Body = fmt::format(fmt::runtime(kImportInterrupted), *keptName);
            co_await NotifyAsync(std::move(message), {});
        }
    }
}

async::Task<bool> AppCoordinator::ReloadPlaylistAsync(models::ServiceRecordK playlist,
                                                      bool showAlerts,
                                                      async::CancellationToken token)
{
    if (!playlist.Text3)
        throw std::invalid_argument("playlist \"" + playlist.Text1.value_or("") +
                                    "\" has no address to reload from");
    if (base::StartsWithIgnoringAsciiCase(*playlist.Text3, kCodePlaylistPrefix)) {
        if (showAlerts)
            ShowAlert(Text(kReloadBlockedKey));
        co_return false;
    }
    if (!playlist.Id)
        throw std::invalid_argument("playlist \"" + playlist.Text1.value_or("") +
                                    "\" is not stored, so it cannot be reloaded");
    const base::Guid id = *playlist.Id;
    bool replaced = false;
    std::exception_ptr error;
    try {
        co_await SetStateAsync(id, PlaylistState::Updating, token);
        auto marked = co_await services_.EntryLookup->GetMarkedEntriesAsync(id, token);
        auto groups = co_await ReadPlaylistAsync(playlist, showAlerts, token);
        if (groups) {
            // The marks go over to the new entries with the same stream address.
            std::unordered_map<std::string, bool> marks;
            for (const auto& entry : marked)
                if (entry.Text3)
                    marks[*entry.Text3] = entry.Flag;
            if (!marks.empty())
                for (auto& group : *groups)
                    if (group.Entries)
                        for (auto& entry : *group.Entries)
                            if (entry.Text3)
                                if (auto found = marks.find(*entry.Text3); found != marks.end())
                                    entry.Flag = found->second;
            co_await services_.PlaylistStore->RemoveContentAsync(id, token);
            playlist.Integer = kPlaylistModeReloaded;
            playlist.Time = services_.Clock->UtcNow();
            auto saved = co_await services_.PlaylistStore->SaveAsync(playlist, token);
            PlaylistContent content{std::move(saved), std::move(*groups)};
            co_await StorePlaylistContentAsync(std::move(content), token);
            co_await PurgeLinksAsync(token);
            replaced = true;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logger_->Error(error, kTag);
        co_await SetStateAsync(id, PlaylistState::Failed, {});
        std::rethrow_exception(error);
    }
    co_return replaced;
}

async::Task<void> AppCoordinator::PurgeLinksAsync(async::CancellationToken token)
{
    auto links = co_await services_.Links->GetLinksAsync(token);
    for (const auto& link : links) {
        if (!link.Id || !link.Text)
            continue;
        std::optional<base::Guid> targetId;
        std::optional<std::string> targetText;
        std::optional<std::string> typeName;
        try {
            models::CompositeReference reference(link.Text);
            typeName = reference.ReferencedType();
            targetId = reference.ReferencedId();
            if (!targetId)
                targetText = reference.ReferencedText();
        } catch (const std::exception&) {
            // A link whose text does not parse names nothing this work knows; it stays.
            continue;
        }
        bool exists = true;
        if (targetId && typeName == "ChannelModel") {
            auto entry = co_await services_.EntryLookup->FindEntryAsync(*targetId, token);
            exists = entry.has_value();
        } else if (targetText && typeName) {
            exists = co_await services_.Links->ExistsAsync(*typeName, *targetText, token);
        }
        if (!exists)
            co_await services_.Links->DeleteLinkAsync(*link.Id, token);
    }
}

void AppCoordinator::OnPlaylistTextRaised(const void* sender, std::string text)
{
    (void)sender;
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         HandleTextAsync(weak_from_this(), std::move(text), true), logger_);
}

void AppCoordinator::OnPlaylistPayloadRaised(const void* sender, std::string payload)
{
    (void)sender;
    std::string text;
    try {
        const auto json = nlohmann::json::parse(payload);
        if (json.is_object() && json.contains(kPayloadMember) && json[kPayloadMember].is_string())
            text = json[kPayloadMember].get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        logger_->Warning("{}: dropped a notice payload that is not JSON ({})", kTag, e.what());
        return;
    }
    if (text.empty())
        return;
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         HandleTextAsync(weak_from_this(), std::move(text), false), logger_);
}

async::Task<void> AppCoordinator::HandlePlaylistTextAsync(std::string text, bool notify)
{
    auto lookup = co_await services_.Resolver->LookupAsync(text, {}, false);
    if (!lookup) {
        logger_->Error("{}: no playlist is known for {}", kTag, base::RedactText(text));
        co_return;
    }
    if (notify) {
        models::NotificationMessage message;
        message.Identifier = NotificationIdentifier(lookup->Id);
        message.Title = kUpdateTitle;
        message.Body = fmt::format(fmt::runtime(kUpdateBody), lookup->Name.value_or(""));
        co_await NotifyAsync(std::move(message), {});
    }
    co_await ImportPlaylistAsync(lookup->SourceText.value_or(""), {}, std::nullopt);
}

namespace {

async::Task<void> HandleTextAsync(std::weak_ptr<AppCoordinator> weakSelf, std::string text,
                                  bool notify)
{
    auto self = weakSelf.lock();
    if (!self)
        co_return;
    co_await self->HandlePlaylistTextAsync(std::move(text), notify);
}

} // namespace

} // namespace tavlo::app
