/*
 * Each constant holds its own name without the leading k. The string is the key by which a text is
 * found, so a constant can be renamed together with its uses, while a changed string must change
 * in the localized texts too. Being inline, the constants have one definition across all including
 * files.
 */
#pragma once

namespace tavlo::viewmodels {

// Keys of the localized texts that the playlist and guide forms show.
namespace form_text {
inline constexpr const char* kFormErrorTitle = "FormErrorTitle";
inline constexpr const char* kFormRecordMissing = "FormRecordMissing";
inline constexpr const char* kFormNameMissing = "FormNameMissing";
inline constexpr const char* kFormAddressMissing = "FormAddressMissing";
inline constexpr const char* kFormUserNameMissing = "FormUserNameMissing";
inline constexpr const char* kFormPasswordTooShort = "FormPasswordTooShort";
inline constexpr const char* kErrorAlertTitle = "ErrorAlertTitle";
inline constexpr const char* kGuideNameMissing = "GuideNameMissing";
inline constexpr const char* kGuideAddressMissing = "GuideAddressMissing";
inline constexpr const char* kGuideFirstChoiceMissing = "GuideFirstChoiceMissing";
inline constexpr const char* kGuideSecondChoiceMissing = "GuideSecondChoiceMissing";
inline constexpr const char* kGuideCheckFailed = "GuideCheckFailed";
} // namespace form_text

} // namespace tavlo::viewmodels
