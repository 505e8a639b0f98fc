/*
 * Names the entries of the text table, so that forms refer to a text by constant instead of a
 * repeated literal. The values are lookup keys, not wording: a form passes one to its text lookup
 * and shows what comes back.
 */
#pragma once

namespace tavlo::viewmodels {

// Keys of the localized texts (the application's text table) that the playlist and guide forms
// show.
namespace form_text {
// A value repeats its constant's name without the leading k. Changing the value alone would make
// the lookup ask for another entry.
inline constexpr const char* kFormErrorTitle = "FormErrorTitle";
inline constexpr const char* kFormRecordMissing = "FormRecordMissing";
inline constexpr const char* kFormNameMissing = "FormNameMissing";
inline constexpr const char* kFormAddressMissing = "FormAddressMissing";
inline constexpr const char* kFormUserNameMissing = "FormUserNameMissing";
inline constexpr const char* kFormPasswordTooShort = "FormPasswordTooShort";
// Heads the alert shown when storing an edited playlist fails; kPlaylistSaveFailed is that alert's
// message.
inline constexpr const char* kErrorAlertTitle = "ErrorAlertTitle";
inline constexpr const char* kGuideNameMissing = "GuideNameMissing";
inline constexpr const char* kGuideAddressMissing = "GuideAddressMissing";
inline constexpr const char* kGuideFirstChoiceMissing = "GuideFirstChoiceMissing";
inline constexpr const char* kGuideSecondChoiceMissing = "GuideSecondChoiceMissing";
inline constexpr const char* kGuideCheckFailed = "GuideCheckFailed";
inline constexpr const char* kGuideSavedTitle = "GuideSavedTitle";
inline constexpr const char* kGuideSavedMessage = "GuideSavedMessage";
inline constexpr const char* kNotChosenText = "NotChosenText";
inline constexpr const char* kRefreshIntervalOneDay = "RefreshIntervalOneDay";
inline constexpr const char* kRefreshIntervalTwelveHours = "RefreshIntervalTwelveHours";
inline constexpr const char* kRefreshIntervalThreeDays = "RefreshIntervalThreeDays";
inline constexpr const char* kRefreshIntervalOneWeek = "RefreshIntervalOneWeek";
inline constexpr const char* kRefreshIntervalThirtyDays = "RefreshIntervalThirtyDays";
// Shown before the edit form closes without a result.
inline constexpr const char* kPlaylistSaveFailed = "PlaylistSaveFailed";
} // namespace form_text

} // namespace tavlo::viewmodels
