/*
 * Loads playlists from a server or a local file into the database and tells the user what came of
 * it. Adds, reloads, imports and the two triggers lead to LoadAsync, which runs one LoadOnceAsync:
 * staging is opened, a parser thread fills it while the source is read, and the result is swapped
 * in or abandoned. The state goes from Updating to Storing and Ready, or to Failed, with
 * Downloaded in between when the caller wants it reported. Expected failures come back in a
 * PlaylistOutcome, while cancellation is thrown. Only the import path takes the lock.
 */
#include "core/app/playlists/AppCoordinator.h"

#include "core/app/playlists/LocalPlaylistFile.h"
#include "core/app/playlists/StagedContentWriter.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOn.h"
#include "platform/async/TaskPool.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"

#include <fmt/format.h>

#include <algorithm>
#include <istream>
#include <stdexcept>
#include <thread>

namespace tavlo::app {

namespace {

// The tag of the coordinator's log lines.
constexpr const char* kTag = "Playlist work";
// Said of a first add and of a reload alike: either way nothing stored was changed.
constexpr const char* kDiskFull =
    "There is not enough disk space to store the playlist; nothing stored was changed. Free some "
    "space and try again.";

bool IsCodePlaylist(const std::string& address)
{
    return base::StartsWithIgnoringAsciiCase(address, kCodePlaylistPrefix);
}

// A full disk gets its own sentence because the user can do something about it; other errors carry
// the exception's message. The text goes through FailAsync, which redacts it before it is logged
// or returned.
std::string StoreFailureReason(const std::exception& error)
{
    return data::PlaylistContentService::IsDiskFull(error)
               ? std::string(kDiskFull)
               : std::string("The playlist could not be stored: ") + error.what();
}

// Reads a stream into the writer, then lets the writer finish its parts. Runs on a thread of its
// own: the writer waits for the database, which works on the task pool.
void ReadIntoStaging(const PlaylistContentReader& reader, std::streambuf& source,
                     PlaylistOrigin origin, StagedContentWriter& writer,
                     AppCoordinator::StagedReading& result)
{
    // Exceptions become fields of the result because this runs as the body of a thread, where one
    // that escaped would end the program.
    try {
        std::istream stream(&source);
        result.Reading = reader.Read(stream, writer, origin);
    } catch (const std::exception& e) {
        result.ReadError = std::string("The playlist could not be read: ") + e.what();
    }
    // Finish is called even after the read threw, because a failed or cancelled write can be what
    // stopped the reading, and it is here that the cause comes out. ReadError and StoreError can
    // therefore both be set.
    try {
        writer.Finish();
    } catch (const async::OperationCanceledError&) {
        result.Cancelled = true;
    } catch (const std::exception& e) {
        // A write that failed ended the reading too; the write is the failure to report.
        result.StoreError = StoreFailureReason(e);
    }
}

} // namespace

AppCoordinator::AppCoordinator(Services services) : services_(std::move(services))
{
    // Each required service is paired with the name used in the error, so a missing text provider
    // throws "AppCoordinator needs a text provider". The clock is not listed because it has a
    // default.
    const std::pair<const void*, const char*> required[] = {
        {services_.Loggers.get(), "logger factory"},
        {services_.Playlists.get(), "playlist repository"},
        {services_.Links.get(), "link repository"},
        {services_.Http.get(), "HTTP playlist source"},
        {services_.Reader.get(), "playlist reader"},
        {services_.Refresher.get(), "content refresher"},
        {services_.Notifier.get(), "notifier"},
        {services_.Texts.get(), "text provider"},
        {services_.TextTrigger.get(), "text trigger"},
        {services_.PayloadTrigger.get(), "payload trigger"},
    };
    for (const auto& [service, name] : required)
        if (service == nullptr)
            throw std::invalid_argument(std::string("AppCoordinator needs a ") + name);
    if (!services_.Clock)
        services_.Clock = std::make_shared<base::SystemClock>();
    logger_ = services_.Loggers->CreateLogger("AppCoordinator");
    // StartImport works through weak_from_this, so the coordinator has to be owned by a
    // shared_ptr; without an owner the weak pointer is empty and a raised text does nothing. The
    // two triggers differ only in whether the user is told before the import starts.
    textSubscription_ = services_.TextTrigger->Raised.Subscribe(
        [this](const void*, std::string text) { StartImport(std::move(text), Announce::Yes); });
    payloadSubscription_ = services_.PayloadTrigger->Raised.Subscribe(
        [this](const void*, std::string text) { StartImport(std::move(text), Announce::No); });
}

AppCoordinator::~AppCoordinator() = default;

// The ready, failed and update messages of one playlist are built with the same identifier. A
// playlist without a key uses the empty Guid.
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
    co_await services_.Playlists->SetStateAsync(playlist.value_or(base::Guid::Empty()), state,
                                                token);
}

async::Task<void> AppCoordinator::NotifyAsync(models::NotificationMessage message,
                                              async::CancellationToken token)
{
    // All of the coordinator's notifications pass through here, so the badge is a fixed 1 and not
    // a running count.
    message.Badge = 1;
    co_await services_.Notifier->ShowAsync(std::move(message), token);
}

// Turns a partly filled outcome into a failed one. The counts go back to zero so that entries read
// before the failure are not taken for loaded ones, and the reason is redacted because it may
// quote an address or an exception's text.
async::Task<PlaylistOutcome> AppCoordinator::FailAsync(PlaylistOutcome outcome, Mode mode,
                                                       PlaylistFailure failure, std::string reason)
{
    outcome.State = PlaylistState::Failed;
    outcome.Failure = failure;
    outcome.Reason = base::RedactText(reason);
    outcome.GroupCount = 0;
    outcome.EntryCount = 0;
    logger_->Info("{}: \"{}\" failed: {}", kTag,
                  models::PlaylistName(outcome.Playlist).value_or(""), outcome.Reason);
    // The empty token lets Failed be told even when the load's own token is cancelled; otherwise
    // the playlist would stay at its last working state. This has to come before the key is
    // cleared below, since the state is told by key.
    co_await SetStateAsync(outcome.Playlist.Id, PlaylistState::Failed, {});
    // A failed first add stored nothing, so the record has no key to name.
    if (mode == Mode::Add)
        outcome.Playlist.Id.reset();
    co_return outcome;
}

// Runs the transfer and the parser side by side: the transfer fills the pipe and the parser thread
// drains it into the writer. The thread borrows `result` and `writer`, so every way out of this
// method has to come after the join.
async::Task<AppCoordinator::StreamedReading>
AppCoordinator::DownloadAndReadAsync(const models::PlaylistRecord& playlist,
                                     StagedContentWriter& writer, async::CancellationToken token)
{
    const std::string address = models::PlaylistAddress(playlist).value_or("");
    const auto limit = services_.MaxPlaylistBytes;
    auto pipe = std::make_shared<PlaylistBytePipe>(limit);
    StreamedReading result;
    // The parser reads on a thread of its own rather than the task pool's: the transfer holds a
    // pool thread while it waits for the parser, and pool threads all held by waiting transfers
    // would leave no thread to parse.
    std::jthread parser([&result, &writer, pipe, reader = services_.Reader] {
        ReadIntoStaging(*reader, *pipe, PlaylistOrigin::Server, writer, result.Staged);
        // The transfer waits for the parser, so it must hear that reading is over, also when the
        // parser gave up before the end of the data.
        pipe->StopReading();
    });
    // The exception is kept and rethrown later for two reasons: the parser may still be using the
    // borrowed objects and has to be joined first, and C++ allows no co_await inside a catch
    // block. The flags and error strings filled in other handlers below serve the same second
    // purpose.
    std::exception_ptr stopped;
    try {
        result.Download = co_await services_.Http->StreamAsync(
            address, models::UserName(playlist).value_or(""),
            models::Password(playlist).value_or(""), limit, pipe, token);
    } catch (...) {
        stopped = std::current_exception();
    }
    // The pipe is finished or failed by now, so the parser ends.
    co_await async::JoinOnPool(parser);
    if (stopped)
        std::rethrow_exception(stopped);
    if (result.Download.Error)
        logger_->Error(
            "{}: the download of {} failed (status {}): {}", kTag, base::RedactAddress(address),
            result.Download.StatusCode ? std::to_string(*result.Download.StatusCode) : "none",
            base::RedactText(*result.Download.Error));
    co_return result;
}

// Picks the source by the address and fills the staging from it. Failure stays None on success,
// and cancellation is thrown. Trouble with the source is checked before the parser's result: a
// download that broke off halfway is a Fetch failure even if the parser was content with the half
// it saw.
async::Task<AppCoordinator::Staged>
AppCoordinator::ReadIntoStagingAsync(const models::PlaylistRecord& playlist,
                                     DownloadState downloadState, StagedContentWriter& writer,
                                     async::CancellationToken token)
{
    Staged staged;
    // Returns a copy of `staged`, so whatever was set before the failure, such as ReasonKey or the
    // skip counts, goes out with it.
    auto fail = [&staged](PlaylistFailure failure, std::string reason) {
        staged.Failure = failure;
        staged.Reason = std::move(reason);
        return staged;
    };
    // A local file is parsed as it is read, and so is a download, as it arrives.
    StagedReading reading;
    if (auto path = LocalPlaylistPath(models::PlaylistAddress(playlist).value_or(""))) {
        auto open = [path = *path, limit = services_.MaxPlaylistBytes] {
            return OpenLocalPlaylist(path, limit);
        };
        auto opening = co_await async::RunOnPool(std::move(open));
        std::shared_ptr<PlaylistFileBuffer> file = std::move(opening.File);
        if (!file)
            co_return fail(opening.Failure.OverLimit ? PlaylistFailure::TooLarge
                                                     : PlaylistFailure::Fetch,
                           opening.Failure.Error.value_or("The playlist could not be fetched."));
        // An opened local file is complete already, so Downloaded is told before parsing. A server
        // playlist is parsed while it arrives, so there the state is told only after both have
        // ended. Imports pass Silent and skip it.
        if (downloadState == DownloadState::Reported)
            co_await SetStateAsync(playlist.Id, PlaylistState::Downloaded, token);
        std::jthread parser([&reading, &writer, file, reader = services_.Reader] {
            ReadIntoStaging(*reader, *file, PlaylistOrigin::LocalFile, writer, reading);
        });
        co_await async::JoinOnPool(parser);
        // The file stopped before its end: what was parsed is not the playlist.
        if (file->Error())
            co_return fail(file->OverLimit() ? PlaylistFailure::TooLarge : PlaylistFailure::Fetch,
                           *file->Error());
    } else {
        auto streamed = co_await DownloadAndReadAsync(playlist, writer, token);
        staged.ReasonKey = streamed.Download.ErrorKey;
        if (streamed.Download.Error)
            co_return fail(streamed.Download.OverLimit ? PlaylistFailure::TooLarge
                                                       : PlaylistFailure::Fetch,
                           *streamed.Download.Error);
        if (downloadState == DownloadState::Reported)
            co_await SetStateAsync(playlist.Id, PlaylistState::Downloaded, token);
        reading = std::move(streamed.Staged);
    }
    // The order of these checks decides what is told: cancellation, then storage, then a reader
    // that threw, then the reader's own verdict. A full disk that also broke off the reading is
    // thus reported as Storage and not as NotAPlaylist.
    if (reading.Cancelled)
        throw async::OperationCanceledError();
    staged.Skipped = reading.Reading.Skipped;
    staged.FirstSkipReason = reading.Reading.FirstSkipReason.value_or("");
    staged.Changed = reading.Reading.Changed;
    if (reading.StoreError)
        co_return fail(PlaylistFailure::Storage, *reading.StoreError);
    if (reading.ReadError)
        co_return fail(PlaylistFailure::NotAPlaylist, *reading.ReadError);
    if (reading.Reading.Failure)
        co_return fail(reading.Reading.Recognised ? PlaylistFailure::NoEntries
                                                  : PlaylistFailure::NotAPlaylist,
                       *reading.Reading.Failure);
    co_return staged;
}

async::Task<PlaylistOutcome> AppCoordinator::LoadAsync(models::PlaylistRecord playlist, Mode mode,
                                                       DownloadState downloadState,
                                                       async::CancellationToken token)
{
    // A new playlist gets its key now, so that its states can be told; its row is written
    // only together with its content.
    if (!playlist.Id)
        playlist.Id = base::Guid::NewSequential();
    // Copied out because the record is moved into LoadOnceAsync, and the cancel branch still needs
    // the key.
    const auto key = *playlist.Id;
    bool cancelled = false;
    PlaylistOutcome outcome;
    try {
        outcome = co_await LoadOnceAsync(std::move(playlist), mode, downloadState, token);
    } catch (const async::OperationCanceledError&) {
        cancelled = true;
    }
    // Failures returned as an outcome have had their state set by FailAsync. A cancellation is
    // thrown past it, so Failed is told here, with an empty token because the load's own is
    // already cancelled.
    if (cancelled) {
        logger_->Info("{}: the load was cancelled; nothing stored was changed", kTag);
        co_await SetStateAsync(key, PlaylistState::Failed, {});
        throw async::OperationCanceledError("the playlist load was cancelled");
    }
    co_return outcome;
}

// Needs a record with a key, which LoadAsync makes sure of; the key is dereferenced without a
// check.
async::Task<PlaylistOutcome> AppCoordinator::LoadOnceAsync(models::PlaylistRecord playlist,
                                                           Mode mode, DownloadState downloadState,
                                                           async::CancellationToken token)
{
    PlaylistOutcome outcome;
    // A failure hands back the record as it came in. On success it is replaced further down by the
    // one carrying the new mode and load time.
    outcome.Playlist = playlist;
    co_await SetStateAsync(playlist.Id, PlaylistState::Updating, token);

    // The entries are written beside the stored content while they are read, and swapped in
    // at the end; until then the stored playlist stays as it is.
    std::shared_ptr<data::PlaylistContentStaging> staging;
    std::optional<std::string> beginError;
    try {
        staging = co_await services_.Playlists->BeginContentAsync(*playlist.Id, token);
    } catch (const async::OperationCanceledError&) {
        // OperationCanceledError has to pass the general handler, or a cancelled load would be
        // reported as a storage failure.
        throw;
    } catch (const std::exception& e) {
        beginError = StoreFailureReason(e);
    }
    if (beginError)
        co_return co_await FailAsync(std::move(outcome), mode, PlaylistFailure::Storage,
                                     *beginError);
    Staged staged;
    std::size_t groupCount = 0;
    std::size_t entryCount = 0;
    std::exception_ptr stopped;
    try {
        // The writer lives only inside this block, so it is gone before the staging is abandoned
        // or swapped in. Its counts are copied out for that reason.
        StagedContentWriter writer(staging, *playlist.Id, token);
        staged = co_await ReadIntoStagingAsync(playlist, downloadState, writer, token);
        groupCount = writer.GroupCount();
        entryCount = writer.EntryCount();
    } catch (...) {
        stopped = std::current_exception();
    }
    // An exception and a reported failure both abandon the staging before leaving. AbandonAsync is
    // given no token, so a cancelled load gets this far too.
    if (stopped || staged.Failure != PlaylistFailure::None) {
        co_await staging->AbandonAsync();
        if (stopped)
            std::rethrow_exception(stopped);
        outcome.ReasonKey = staged.ReasonKey;
        co_return co_await FailAsync(std::move(outcome), mode, staged.Failure, staged.Reason);
    }

    co_await SetStateAsync(playlist.Id, PlaylistState::Storing, token);
    outcome.GroupCount = groupCount;
    outcome.EntryCount = entryCount;
    outcome.SkippedLines = staged.Skipped;
    outcome.FirstSkipReason = staged.FirstSkipReason;
    outcome.ChangedEntries = staged.Changed;
    if (staged.Skipped > 0 || staged.Changed > 0)
        logger_->Warning("{}: \"{}\": {} lines skipped (first: {}), {} entries mended", kTag,
                         models::PlaylistName(playlist).value_or(""), staged.Skipped,
                         staged.FirstSkipReason.empty() ? "-" : staged.FirstSkipReason,
                         staged.Changed);
    // The playlist's mode (how it came) and when it was last loaded.
    if (mode == Mode::Reload)
        models::PlaylistMode(playlist) = models::kPlaylistModeReloaded;
    else if (models::PlaylistMode(playlist) == 0)
        models::PlaylistMode(playlist) = models::kPlaylistModeAdded;
    // Mode and load time are set before the swap because it takes the record together with the
    // content; a load that fails earlier leaves the stored time as it was. An added playlist whose
    // mode is already set keeps it, and only 0 is replaced.
    models::LastLoaded(playlist) = services_.Clock->UtcNow();
    // What the playlist held before, so that the lists can be told what this load brought.
    const auto storedKeys = staging->StoredKeys();
    // Has to be taken before the swap, while the stored keys are still the old ones. The keys are
    // copied, so the later comparison does not depend on the staging.
    ContentRefresher::ContentBefore before{*playlist.Id, {storedKeys.begin(), storedKeys.end()}};
    std::optional<std::string> storeError;
    try {
        co_await services_.Playlists->SwapInContentAsync(playlist, *staging, token);
    } catch (const async::OperationCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        logger_->Error("{}: storing \"{}\" failed: {}", kTag,
                       models::PlaylistName(playlist).value_or(""), base::RedactText(e.what()));
        storeError = StoreFailureReason(e);
    }
    if (storeError)
        co_return co_await FailAsync(std::move(outcome), mode, PlaylistFailure::Storage,
                                     *storeError);
    outcome.Playlist = playlist;
    outcome.State = PlaylistState::Ready;
    co_await SetStateAsync(playlist.Id, PlaylistState::Ready, token);
    // The order matters: the refresh follows the swap so that it works on the new content, and new
    // entries are published after it, measured against `before`.
    co_await services_.Refresher->RefreshAsync(std::nullopt, token);
    co_await services_.Refresher->PublishNewEntriesAsync(std::move(before), token);
    // A reload can drop entries that links still point to. A first add replaces nothing, so it has
    // no such links to purge.
    if (mode == Mode::Reload)
        co_await services_.Links->PurgeLinksToMissingAsync(token);
    models::NotificationMessage message;
    message.Identifier = NotificationIdentifier(playlist.Id);
    message.Title = Text(kPlaylistReadyTitleKey);
    // The texts come from the text provider, so their placeholders are filled at run time in the
    // order groups, entries, skipped lines. With 12 groups, 340 entries and 3 skipped lines the
    // skipped body is chosen and gets 12, 340 and 3; with 0 skipped the plain body is chosen, and
    // fmt ignores an argument the text does not use.
    message.Subtitle = fmt::format(fmt::runtime(Text(kPlaylistReadySubtitleKey)),
                                   models::PlaylistName(playlist).value_or(""));
    // Lines left out are said where the load is told, so nothing goes missing without a word.
    message.Body =
        fmt::format(fmt::runtime(Text(outcome.SkippedLines > 0 ? kPlaylistReadySkippedBodyKey
                                                               : kPlaylistReadyBodyKey)),
                    outcome.GroupCount, outcome.EntryCount, outcome.SkippedLines);
    co_await NotifyAsync(std::move(message), token);
    co_return outcome;
}

async::Task<PlaylistOutcome> AppCoordinator::AddOrReloadAsync(models::PlaylistRecord playlist,
                                                              async::CancellationToken token)
{
    PlaylistOutcome outcome;
    outcome.Playlist = playlist;
    // This refusal and the next return before LoadAsync, so no state is told, no notification is
    // shown and nothing is stored.
    if (!models::PlaylistAddress(playlist) || models::PlaylistAddress(playlist)->empty()) {
        outcome.Failure = PlaylistFailure::Fetch;
        outcome.Reason = "The playlist has no address.";
        co_return outcome;
    }
    if (IsCodePlaylist(*models::PlaylistAddress(playlist))) {
        outcome.Failure = PlaylistFailure::NotReloadable;
        outcome.Reason = "A playlist added by code has no address to read again.";
        co_return outcome;
    }
    // Brought to its normal form first, so that the lookup below and the record that gets stored
    // use the same address. A record that already has a key is a reload and needs no lookup.
    models::PlaylistAddress(playlist) = NormalPlaylistAddress(*models::PlaylistAddress(playlist));
    Mode mode = playlist.Id ? Mode::Reload : Mode::Add;
    if (!playlist.Id) {
        // Resolved once: the stored playlist read from the same address, if any, is reloaded.
        if (auto stored = co_await services_.Playlists->FindByAddressAsync(
                *models::PlaylistAddress(playlist), token)) {
            // The swap writes this record, so what the caller left out is filled from the stored
            // one, while given values win: a record with a new reload period but no name takes the
            // new period and keeps the stored name.
            playlist.Id = stored->Id;
            if (!models::PlaylistName(playlist))
                models::PlaylistName(playlist) = models::PlaylistName(*stored);
            if (!models::ReloadPeriod(playlist))
                models::ReloadPeriod(playlist) = models::ReloadPeriod(*stored);
            models::PlaylistMode(playlist) = models::PlaylistMode(*stored);
            mode = Mode::Reload;
        }
    }
    auto loaded = co_await LoadAsync(std::move(playlist), mode, DownloadState::Reported, token);
    co_return loaded;
}

async::Task<PlaylistOutcome> AppCoordinator::ImportAsync(std::string text,
                                                         std::optional<std::string> password,
                                                         async::CancellationToken token)
{
    auto outcome =
        co_await ImportOnceAsync(std::move(text), std::nullopt, std::move(password), token);
    co_return outcome;
}

async::Task<PlaylistOutcome>
AppCoordinator::ImportOnceAsync(std::string text, std::optional<models::PlaylistRecord> known,
                                std::optional<std::string> password, async::CancellationToken token)
{
    PlaylistOutcome outcome;
    // `held` lives until the coroutine ends, so the whole load and its notifications run under the
    // lock. A second import waits up to ImportLockTimeout and then gives up as Busy.
    auto held = co_await lock_.LockAsync(services_.ImportLockTimeout, token);
    if (!held) {
        logger_->Info("{}: another import holds the lock; this one is dropped", kTag);
        // The user asked for this import; say why nothing happens.
        models::NotificationMessage message;
        message.Title = Text(kPlaylistImportTitleKey);
        message.Body = Text(kImportLockBusyKey);
        co_await NotifyAsync(std::move(message), {});
        outcome.Failure = PlaylistFailure::Busy;
        co_return outcome;
    }
    if (text.empty()) {
        logger_->Info("{}: nothing to import", kTag);
        outcome.Failure = PlaylistFailure::NotFound;
        co_return outcome;
    }
    // Resolved once: by the caller that knows the playlist, or here, under the lock, so that two
    // imports of one new address cannot both add it.
    auto playlist = std::move(known);
    // When the caller passes a known record, `text` has served only for the emptiness check above;
    // the load takes its address from the record.
    if (!playlist)
        playlist = co_await services_.Playlists->FindByAddressAsync(text, token);
    const Mode mode = playlist ? Mode::Reload : Mode::Add;
    if (!playlist) {
        // An import keeps the playlist it was asked for, even when its content fails, so that
        // the user sees which one failed and can try again.
        models::PlaylistRecord added;
        // The name is shown to the user and written to the log, so it is made from the redacted
        // address. The address field keeps the full one, which the download needs.
        models::PlaylistName(added) = base::RedactAddress(text);
        models::PlaylistAddress(added) = NormalPlaylistAddress(text);
        models::PlaylistMode(added) = models::kPlaylistModeAdded;
        playlist = co_await services_.Playlists->SaveAsync(std::move(added), token);
    }
    // An empty password counts as none given and leaves the stored one in use. A new one is set
    // after the record was found or saved, so it reaches the database only with a successful swap.
    if (password && !password->empty())
        models::Password(*playlist) = password;
    logger_->Info("{}: importing \"{}\" from {}", kTag,
                  models::PlaylistName(*playlist).value_or(""),
                  base::RedactAddress(models::PlaylistAddress(*playlist).value_or("")));
    // The record is passed as a copy because its key is read again afterwards: for a failed add,
    // FailAsync clears the key in the outcome.
    outcome = co_await LoadAsync(*playlist, mode, DownloadState::Silent, token);
    // The import stored its record first, so the record keeps its key whatever came of it.
    outcome.Playlist.Id = playlist->Id;
    // Success has already been announced by LoadOnceAsync, so only failure is told here. A
    // cancelled load throws before this point and shows no failure message.
    if (!outcome.Loaded()) {
        models::NotificationMessage message;
        message.Identifier = NotificationIdentifier(outcome.Playlist.Id);
        message.Title = Text(kPlaylistImportTitleKey);
        message.Body = fmt::format(fmt::runtime(Text(kPlaylistImportFailedKey)),
                                   models::PlaylistName(outcome.Playlist).value_or(""));
        co_await NotifyAsync(std::move(message), token);
    }
    co_return outcome;
}

// Unlike ImportAsync, this never adds a playlist: a text that matches no stored address is logged
// and dropped.
async::Task<void> AppCoordinator::HandlePlaylistTextAsync(std::string text, Announce announce)
{
    auto playlist = co_await services_.Playlists->FindByAddressAsync(text, {});
    if (!playlist) {
        logger_->Error("{}: no playlist is known for {}", kTag, base::RedactText(text));
        co_return;
    }
    // Shown before the import asks for the lock, so the user hears of the update even if it then
    // has to wait or ends as Busy.
    if (announce == Announce::Yes) {
        models::NotificationMessage message;
        message.Identifier = NotificationIdentifier(playlist->Id);
        message.Title = Text(kPlaylistUpdateTitleKey);
        message.Body = fmt::format(fmt::runtime(Text(kPlaylistUpdateBodyKey)),
                                   models::PlaylistName(*playlist).value_or(""));
        co_await NotifyAsync(std::move(message), {});
    }
    // Read into a variable of its own because the record is moved into the same call. Handing the
    // record over spares a second lookup; a record without an address gives an empty text and ends
    // as NotFound.
    auto address = models::PlaylistAddress(*playlist).value_or("");
    co_await ImportOnceAsync(std::move(address), std::move(playlist), std::nullopt, {});
}

namespace {

// Takes a weak pointer so that an import waiting to start does not keep the coordinator alive.
// Once locked, `self` keeps it alive until the import is done, as the member coroutine uses it
// throughout.
async::Task<void> HandleTextAsync(std::weak_ptr<AppCoordinator> weakSelf, std::string text,
                                  AppCoordinator::Announce announce)
{
    auto self = weakSelf.lock();
    if (!self)
        co_return;
    co_await self->HandlePlaylistTextAsync(std::move(text), announce);
}

} // namespace

void AppCoordinator::StartImport(std::string text, Announce announce)
{
    // The trigger's raiser does not wait for the import, and its outcome is discarded; the user
    // learns of the result through the playlist's state and the notifications.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         HandleTextAsync(weak_from_this(), std::move(text), announce), logger_);
}

} // namespace tavlo::app
