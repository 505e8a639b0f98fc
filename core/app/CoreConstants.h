#pragma once

#include "core/data/LocalDatabaseOptions.h"
#include "platform/base/TimeSpan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo::app {

// Fixed texts and spans of the application core, in one place (docs/DECISIONS.md lists them).

// The application's name as the core shows it.
inline constexpr std::string_view kApplicationName = "Tavlo";
// Address prefix of playlists added by code; such playlists are not read again from an address.
inline constexpr std::string_view kCodePlaylistPrefix = "tavlo-code:";
// Joins the two parts of a composite key.
inline constexpr std::string_view kCompositeKeySeparator = "|";
// Key under which the download store finds a download: "<source address>|<file path>".
inline constexpr std::string_view kDownloadKeyPattern = "{0}|{1}";
// Key of the programme guide's state record.
inline constexpr std::string_view kGuideStateKey = "guide-state";
// The import lock's wait: the number 2.0 counts minutes, as the REST client's time-out does.
inline constexpr base::TimeSpan kImportLockTimeout = base::TimeSpan::FromMinutes(2.0);
// The largest playlist read, in bytes, unless the setting below says otherwise: well above the
// largest real playlists, and a bound on the memory one read may take.
inline constexpr std::uint64_t kMaxPlaylistBytes = 2ull * 1024 * 1024 * 1024;
// The preferences key of that limit.
inline constexpr const char* kMaxPlaylistBytesSetting = "playlist.max_bytes";
// Identifier of a notification about one playlist: "playlist-<key>".
inline constexpr std::string_view kPlaylistNotificationFormat = "playlist-{0}";

// Text keys of the localized text table that the coordinator shows.
inline constexpr const char* kErrorTitleKey = "ErrorTitle";
inline constexpr const char* kFormatNotRecognisedKey = "PlaylistFormatNotRecognised";
inline constexpr const char* kNoEntriesKey = "PlaylistHoldsNoEntries";
inline constexpr const char* kReloadBlockedKey = "PlaylistReloadBlocked";
inline constexpr const char* kImportLockBusyKey = "PlaylistImportBusy";
// Why a download of a playlist failed, where the server's failure is of a kind of its own.
inline constexpr const char* kPlaylistRedirectLoopKey = "PlaylistRedirectLoop";
inline constexpr const char* kPlaylistRedirectRefusedKey = "PlaylistRedirectRefused";
inline constexpr const char* kPlaylistServerTooSlowKey = "PlaylistServerTooSlow";
inline constexpr const char* kPlaylistDownloadCutOffKey = "PlaylistDownloadCutOff";
// The loading indicator of an add or a reload, its button, and what a cancelled load says.
inline constexpr const char* kPlaylistLoadingTitleKey = "PlaylistLoadingTitle";
inline constexpr const char* kCancelButtonKey = "OptionsCancel";
inline constexpr const char* kPlaylistLoadCancelledKey = "PlaylistLoadCancelled";
// Said once at start when the preferences file could not be read and was kept aside ({0} where).
inline constexpr const char* kPreferencesKeptAsideKey = "PreferencesKeptAside";
// Text keys of the notifications of the playlist work ({0} the playlist's name; {0} groups and
// {1} entries in the ready body).
inline constexpr const char* kPlaylistReadyTitleKey = "PlaylistReadyTitle";
inline constexpr const char* kPlaylistReadySubtitleKey = "PlaylistReadySubtitle";
inline constexpr const char* kPlaylistReadyBodyKey = "PlaylistReadyBody";
inline constexpr const char* kPlaylistReadySkippedBodyKey = "PlaylistReadySkippedBody";
inline constexpr const char* kPlaylistImportTitleKey = "PlaylistImportTitle";
inline constexpr const char* kPlaylistImportFailedKey = "PlaylistImportFailed";
inline constexpr const char* kPlaylistUpdateTitleKey = "PlaylistUpdateTitle";
inline constexpr const char* kPlaylistUpdateBodyKey = "PlaylistUpdateBody";

// The fixed texts above as one read-only record, for screens that take them together. Each
// text is one of the constants of this file (or the database's file name), never a copy; the
// application's name stands first and fifth.
class CoreConstants {
public:
    CoreConstants()
        : constant1_(kApplicationName), constant2_(data::LocalDatabaseOptions::kFileName),
          constant3_(kCodePlaylistPrefix), constant4_(kCompositeKeySeparator),
          constant5_(kApplicationName), constant6_(kDownloadKeyPattern), constant7_(kGuideStateKey),
          constant8_(kPlaylistNotificationFormat), constant9_(kErrorTitleKey)
    {}

    const std::string& Constant1() const { return constant1_; }
    const std::string& Constant2() const { return constant2_; }
    const std::string& Constant3() const { return constant3_; }
    const std::string& Constant4() const { return constant4_; }
    const std::string& Constant5() const { return constant5_; }
    const std::string& Constant6() const { return constant6_; }
    const std::string& Constant7() const { return constant7_; }
    const std::string& Constant8() const { return constant8_; }
    const std::string& Constant9() const { return constant9_; }

private:
    std::string constant1_;
    std::string constant2_;
    std::string constant3_;
    std::string constant4_;
    std::string constant5_;
    std::string constant6_;
    std::string constant7_;
    std::string constant8_;
    std::string constant9_;
};

} // namespace tavlo::app
