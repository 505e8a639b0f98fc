/*
 * Gives the program one typed function for each text key, so a misspelled key used through an
 * accessor is a compile error and not a failed lookup at run time. The key list is a macro that
 * takes another macro as its argument and applies it to each name in turn; the class below applies
 * it to generate its accessors. An accessor hands its own name as a string to GetString, which
 * looks the text up for the culture that Culture() reports at that moment. Texts are returned by
 * value, so a caller that keeps a string keeps the old wording after SetCulture and has to call
 * the accessor again to get the new one.
 */
#pragma once

#include "platform/mvvm/ResourceManager.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavlo::app {

// Every key of the application's text table, one accessor of AppResources each. The texts live in
// core/app/resources/AppResources*.json (neutral English and translations); a test keeps this
// list and the neutral table equal.
#define TAVLO_APP_RESOURCE_KEYS(X)                                                                 \
    X(OptionsCancel)                                                                               \
    X(RemoveOption)                                                                                \
    X(OptionWhenAbsent)                                                                            \
    X(OptionWhenPresent)                                                                           \
    X(SheetOption1)                                                                                \
    X(SheetOption2)                                                                                \
    X(SheetOption3)                                                                                \
    X(SheetOption4)                                                                                \
    X(SheetOption5)                                                                                \
    X(SheetOption6)                                                                                \
    X(SheetOption7)                                                                                \
    X(SheetOption8)                                                                                \
    X(SheetOption9)                                                                                \
    X(SheetOption10)                                                                               \
    X(SheetOption11)                                                                               \
    X(SheetOption12)                                                                               \
    X(SheetOption13)                                                                               \
    X(SheetOption14)                                                                               \
    X(SheetOption15)                                                                               \
    X(SheetOption16)                                                                               \
    X(SpecialEntryTitle)                                                                           \
    X(MenuEntry1)                                                                                  \
    X(MenuEntry2)                                                                                  \
    X(MenuEntry3)                                                                                  \
    X(MenuEntry4)                                                                                  \
    X(MenuEntry5)                                                                                  \
    X(MenuEntry6)                                                                                  \
    X(MenuEntryRecents)                                                                            \
    X(MenuLockedMessage)                                                                           \
    X(MenuLockedTitle)                                                                             \
    X(RemoveConfirmationMessage)                                                                   \
    X(RemoveConfirmationTitle)                                                                     \
    X(FirstActionUnavailableMessage)                                                               \
    X(FirstActionUnavailableTitle)                                                                 \
    X(AlertButton)                                                                                 \
    X(NoticeMessage1)                                                                              \
    X(NoticeTitle1)                                                                                \
    X(NoticeMessage2)                                                                              \
    X(NoticeTitle2)                                                                                \
    X(NoticeMessage3)                                                                              \
    X(NoticeTitle3)                                                                                \
    X(FormErrorTitle)                                                                              \
    X(FormRecordMissing)                                                                           \
    X(FormNameMissing)                                                                             \
    X(FormAddressMissing)                                                                          \
    X(FormUserNameMissing)                                                                         \
    X(FormPasswordTooShort)                                                                        \
    X(GuideNameMissing)                                                                            \
    X(GuideAddressMissing)                                                                         \
    X(GuideFirstChoiceMissing)                                                                     \
    X(GuideSecondChoiceMissing)                                                                    \
    X(CheckMessage1)                                                                               \
    X(CheckMessage2)                                                                               \
    X(CheckMessage3)                                                                               \
    X(RowText1)                                                                                    \
    X(RowText2)                                                                                    \
    X(RowText3)                                                                                    \
    X(RowText4)                                                                                    \
    X(RowText5)                                                                                    \
    X(RowText6)                                                                                    \
    X(RowText7)                                                                                    \
    X(RowText8)                                                                                    \
    X(RowText9)                                                                                    \
    X(RowText10)                                                                                   \
    X(RowText11)                                                                                   \
    X(RowText12)                                                                                   \
    X(RowText13)                                                                                   \
    X(RowText14)                                                                                   \
    X(RowText15)                                                                                   \
    X(RowText16)                                                                                   \
    X(RowText17)                                                                                   \
    X(RowText18)                                                                                   \
    X(RowText19)                                                                                   \
    X(RowText20)                                                                                   \
    X(RowText21)                                                                                   \
    X(DialogMessage1)                                                                              \
    X(InfoText1)                                                                                   \
    X(InfoText2)                                                                                   \
    X(NoCountText)                                                                                 \
    X(SingularUnitText)                                                                            \
    X(PluralUnitText)                                                                              \
    X(ChannelCountOne)                                                                             \
    X(ChannelCountMany)                                                                            \
    X(FilmCountOne)                                                                                \
    X(FilmCountMany)                                                                               \
    X(EpisodeCountOne)                                                                             \
    X(EpisodeCountMany)                                                                            \
    X(ErrorAlertTitle)                                                                             \
    X(ErrorTitle)                                                                                  \
    X(GuideCheckFailed)                                                                            \
    X(GuideSavedTitle)                                                                             \
    X(GuideSavedMessage)                                                                           \
    X(PlaylistFormatNotRecognised)                                                                 \
    X(PlaylistHoldsNoEntries)                                                                      \
    X(PlaylistReloadBlocked)                                                                       \
    X(PlaylistImportBusy)                                                                          \
    X(PlaylistSaveFailed)                                                                          \
    X(PlaylistReadyTitle)                                                                          \
    X(PlaylistReadySubtitle)                                                                       \
    X(PlaylistReadyBody)                                                                           \
    X(PlaylistRedirectLoop)                                                                        \
    X(PlaylistRedirectRefused)                                                                     \
    X(PlaylistServerTooSlow)                                                                       \
    X(PlaylistDownloadCutOff)                                                                      \
    X(PlaylistLoadingTitle)                                                                        \
    X(PlaylistLoadCancelled)                                                                       \
    X(PreferencesKeptAside)                                                                        \
    X(PlaylistReadySkippedBody)                                                                    \
    X(PlaylistImportTitle)                                                                         \
    X(PlaylistImportFailed)                                                                        \
    X(PlaylistUpdateTitle)                                                                         \
    X(PlaylistUpdateBody)                                                                          \
    X(GuideSyncManyChannels)                                                                       \
    X(PlaylistStateReady)                                                                          \
    X(PlaylistStateFailed)                                                                         \
    X(PlaylistStateDownloaded)                                                                     \
    X(PlaylistStateUpdating)                                                                       \
    X(PlaylistStateStoring)                                                                        \
    X(PlaylistTileFailed)                                                                          \
    X(PlaylistTileLoading)                                                                         \
    X(LiveTvTitle)                                                                                 \
    X(MoviesTitle)                                                                                 \
    X(SeriesTitle)                                                                                 \
    X(LiveListTitle)                                                                               \
    X(GuideTitle)                                                                                  \
    X(PlaylistsTitle)                                                                              \
    X(SearchTitle)                                                                                 \
    X(RecentsTitle)                                                                                \
    X(FavoritesTitle)                                                                              \
    X(NewEntriesTitle)                                                                             \
    X(DownloadsTitle)                                                                              \
    X(SettingsTitle)                                                                               \
    X(SupportTitle)                                                                                \
    X(WhatsNewTitle)                                                                               \
    X(CustomGuideTitle)                                                                            \
    X(AutoReloadTitle)                                                                             \
    X(StreamingSettingsTitle)                                                                      \
    X(DownloadSettingsTitle)                                                                       \
    X(RecentsSettingsTitle)                                                                        \
    X(SocialSettingsTitle)                                                                         \
    X(AddPlaylistUrlTitle)                                                                         \
    X(AddPlaylistCodeTitle)                                                                        \
    X(AddPlaylistXtreamCodesTitle)                                                                 \
    X(AddPlaylistFreeListTitle)                                                                    \
    X(EditPlaylistTitle)                                                                           \
    X(AddPlaylistSheetTitle)                                                                       \
    X(AddPlaylistByUrlOption)                                                                      \
    X(AddPlaylistByCodeOption)                                                                     \
    X(AddPlaylistFromFreeListOption)                                                               \
    X(AddPlaylistXtreamCodesOption)                                                                \
    X(AddPlaylistFromFileOption)                                                                   \
    X(PlaylistFileChooserTitle)                                                                    \
    X(PlaylistFileFilter)                                                                          \
    X(FileChooserAllFiles)                                                                         \
    X(FileChooserOpen)                                                                             \
    X(FileChooserHome)                                                                             \
    X(FileChooserUp)                                                                               \
    X(FileChooserNoPlaylists)                                                                      \
    X(FileChooserUnreadableFolder)                                                                 \
    X(ImportedFileUnreadable)                                                                      \
    X(SeasonTitle)                                                                                 \
    X(EpisodeTitle)                                                                                \
    X(RefreshingText)                                                                              \
    X(RefreshIdleText)                                                                             \
    X(EmptyListText)                                                                               \
    X(CancelDownloadOption)                                                                        \
    X(AddToCalendarOption)                                                                         \
    X(RecordProgrammeOption)                                                                       \
    X(EditButtonTitle)                                                                             \
    X(DoneButtonTitle)                                                                             \
    X(DownloadsInProgressTitle)                                                                    \
    X(DownloadsFinishedTitle)                                                                      \
    X(DownloadsFailedTitle)                                                                        \
    X(ProgrammesTabTitle)                                                                          \
    X(RefreshIntervalOneDay)                                                                       \
    X(RefreshIntervalTwelveHours)                                                                  \
    X(RefreshIntervalThreeDays)                                                                    \
    X(RefreshIntervalOneWeek)                                                                      \
    X(RefreshIntervalThirtyDays)                                                                   \
    X(NotChosenText)                                                                               \
    X(SupportContactMissing)                                                                       \
    X(SupportSubjectMissing)                                                                       \
    X(SupportMessageMissing)                                                                       \
    X(SupportTicketSent)                                                                           \
    X(SupportTicketFailed)                                                                         \
    X(CalendarAccessDenied)                                                                        \
    X(CalendarEventAdded)                                                                          \
    X(DownloadStarted)                                                                             \
    X(DownloadFailed)                                                                              \
    X(RemovePlaylistConfirmationMessage)                                                           \
    X(ClearRecentsConfirmationMessage)                                                             \
    X(ClearDownloadsConfirmationMessage)                                                           \
    X(NoPlaylistMessage)                                                                           \
    X(NoResultsText)                                                                               \
    X(LoadingText)                                                                                 \
    X(PlayerAudioTrackTitle)                                                                       \
    X(PlayerSubtitlesTitle)                                                                        \
    X(PlayerSubtitlesOff)                                                                          \
    X(PlayerCastTitle)                                                                             \
    X(PlayerThisDevice)                                                                            \
    X(PlaybackFailed)                                                                              \
    X(AuthenticationReason)                                                                        \
    X(StatusInfoFirstTitle)                                                                        \
    X(StatusInfoSecondTitle)                                                                       \
    X(StatusInfoFirstText)                                                                         \
    X(StatusInfoSecondText)                                                                        \
    X(StatusInfoTitle)                                                                             \
    X(ReadyFirstInfo)                                                                              \
    X(BusyFirstInfo)                                                                               \
    X(FilmTrailerAction)                                                                           \
    X(FilmFavouriteAction)                                                                         \
    X(FilmDownloadingAction)                                                                       \
    X(RelatedFilmsTitle)                                                                           \
    X(OnboardingTitle)                                                                             \
    X(OnboardingMessage)                                                                           \
    X(GetStartedButton)                                                                            \
    X(WhatsNewMessage)                                                                             \
    X(ContinueButton)                                                                              \
    X(OnboardingOpenPlaylist)                                                                      \
    X(OnboardingAddPlaylist)                                                                       \
    X(OnboardingPlaylistActions)                                                                   \
    X(OnboardingDismiss)                                                                           \
    X(WhatsNewChangesTitle)                                                                        \
    X(WhatsNewChanges)                                                                             \
    X(AuthenticationFailed)                                                                        \
    X(LiveBadgeText)                                                                               \
    X(NowText)                                                                                     \
    X(NextText)                                                                                    \
    X(ServiceDeskContactMissing)                                                                   \
    X(ServiceDeskSubjectMissing)                                                                   \
    X(ServiceDeskMessageMissing)                                                                   \
    X(ServiceDeskAlertTitle)                                                                       \
    X(ServiceDeskSentMessage)                                                                      \
    X(ServiceDeskSentTitle)                                                                        \
    X(ServiceDeskFailedMessage)                                                                    \
    X(ServiceDeskFailedTitle)                                                                      \
    X(ServiceDeskTitle)                                                                            \
    X(ServiceDeskSettingsSubtitle)                                                                 \
    X(DownloadFolderTitle)                                                                         \
    X(DownloadsSwitchTitle)                                                                        \
    X(DownloadsSwitchSubtitle)                                                                     \
    X(RecentChannelsCountTitle)                                                                    \
    X(RecentItemsCountTitle)                                                                       \
    X(RecentCountPromptMessage)                                                                    \
    X(SocialWebsiteTitle)                                                                          \
    X(SocialWebsiteSubtitle)                                                                       \
    X(SocialNewsTitle)                                                                             \
    X(SocialNewsSubtitle)                                                                          \
    X(SocialCommunityTitle)                                                                        \
    X(SocialCommunitySubtitle)                                                                     \
    X(StreamingSettingsSubtitle)                                                                   \
    X(DownloadSettingsSubtitle)                                                                    \
    X(RecentsSettingsSubtitle)                                                                     \
    X(CustomGuideSettingsSubtitle)                                                                 \
    X(SocialSettingsSubtitle)                                                                      \
    X(ShareOption)                                                                                 \
    X(DownloadNotReadyMessage)                                                                     \
    X(DownloadNotReadyTitle)                                                                       \
    X(LockConfirmationTitle)                                                                       \
    X(LockConfirmationMessage)                                                                     \
    X(UnlockConfirmationMessage)                                                                   \
    X(DownloadsFilmsTab)                                                                           \
    X(DownloadsProgrammesTab)                                                                      \
    X(DownloadsSectionUnderWay)                                                                    \
    X(DownloadsSectionFinished)                                                                    \
    X(DownloadsSectionEnded)                                                                       \
    X(DownloadsSectionWaiting)                                                                     \
    X(DownloadsEdit)                                                                               \
    X(DownloadsDone)                                                                               \
    X(DownloadsDeleteAction)                                                                       \
    X(SendCodeAction)                                                                              \
    X(SendCodePromptTitle)                                                                         \
    X(SendCodePromptMessage)                                                                       \
    X(SendCodePlaceholder)                                                                         \
    X(SendCodeTooShort)                                                                            \
    X(SendCodeNoAddress)                                                                           \
    X(SendCodeLocalFile)                                                                           \
    X(SendCodeAlertTitle)                                                                          \
    X(SendCodeFailed)                                                                              \
    X(SendCodeAcceptedTitle)                                                                       \
    X(SendCodeAccepted)

// The application's user-visible texts: one static accessor per key, looked up for Culture()
// through the one resource manager of the embedded tables. A key without a text in the culture,
// its parent or the neutral table gives an empty text. Callable from any thread.
class AppResources {
public:
    // An object of this class holds no data, since the members declared here are static functions.
    // Two instances therefore share one Culture(), and a different culture for one part of the
    // program cannot be had by creating a second object.
    AppResources() = default;

    // The table's resource manager, filled from the embedded tables by the first call.
    static std::shared_ptr<const mvvm::ResourceManager> ResourceManager();

    // The culture of the accessors' lookups; unset, the user's culture from the environment.
    // The text service has its own culture and does not follow this one.
    static std::optional<std::string> Culture();
    // Affects the lookups made after it, not strings already handed out, so set the culture before
    // building texts that are kept. Passing std::nullopt removes the setting, and Culture() then
    // goes back to the environment. The argument is taken by value, so the caller's string may be
    // a temporary or change afterwards.
    static void SetCulture(std::optional<std::string> culture);

    // The text of `key` for Culture().
    static std::string GetString(std::string_view key);

    // Every key that has an accessor, in table order.
    static std::span<const std::string_view> Keys();

// Turns a key into a function: X(AlertButton) becomes static std::string AlertButton() with the
// body return GetString("AlertButton"). The # operator makes the string from the same token as the
// function name, so the two cannot drift apart when a key is renamed in the list. A key must
// therefore be a valid C++ identifier and appear once, because a second entry would define the
// same function again. Culture, Keys and ResourceManager cannot be keys either, as they would
// clash with the parameterless functions above.
#define TAVLO_APP_RESOURCE_ACCESSOR(name)                                                          \
    static std::string name()                                                                      \
    {                                                                                              \
        return GetString(#name);                                                                   \
    }
    // The accessors come into being here, in the public section, so a new line in the key list
    // needs no further edit in this class. Being defined inside the class they are implicitly
    // inline, which lets several source files include this header without duplicate definitions.
    // The helper macro must still be defined at this point; its #undef comes afterwards to keep
    // the name out of the files that include the header.
    TAVLO_APP_RESOURCE_KEYS(TAVLO_APP_RESOURCE_ACCESSOR)
#undef TAVLO_APP_RESOURCE_ACCESSOR
};

} // namespace tavlo::app
