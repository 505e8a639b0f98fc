#pragma once

#include "core/app/IDeviceKindService.h"
#include "core/viewmodels/screens/ProgrammeActions.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"

#include <memory>

namespace tavlo::channels {

// The action sheet of a programme picked in the guide. It first brings the programme's
// recording up to date from the stored downloads, then offers what fits: cancelling a running
// recording, or recording (downloading, once the programme has ended) one that is not on now,
// and a calendar reminder for a programme not on now, except on the large (television) layout.
// Choosing an option runs the matching command of the request with the programme; the sheet
// itself changes nothing. Keeps no state; main thread only.
class ProgrammeActionsService : public viewmodels::IProgrammeActionPresenter {
public:
    // Text keys of the options.
    static constexpr const char* kCancelRecordingKey = "CancelDownloadOption";
    static constexpr const char* kRecordKey = "RecordProgrammeOption";
    static constexpr const char* kDownloadKey = "SheetOption6";
    static constexpr const char* kAddToCalendarKey = "AddToCalendarOption";
    static constexpr const char* kCancelKey = "OptionsCancel";
    // The state of a download that is running.
    static constexpr std::int32_t kDownloadRunning = 2;

    // `deviceKind` may be null (the compact layout).
    ProgrammeActionsService(std::shared_ptr<viewmodels::IDownloadLookup> downloads,
                            std::shared_ptr<mvvm::IDialogService> dialogs,
                            std::shared_ptr<const mvvm::TextProvider> texts,
                            std::shared_ptr<app::IDeviceKindService> deviceKind);

    // Completes once the sheet was handed to the dialog service. Throws std::invalid_argument
    // for a request without a programme; a failed lookup ends it before any sheet is shown.
    async::Task<void> ShowProgrammeActions(viewmodels::ProgrammeActions actions) override;

    // The sheet for an item whose recording is already up to date.
    mvvm::OptionsSheet BuildSheet(const viewmodels::ProgrammeActions& actions) const;

private:
    std::string Text(const char* key) const;
    std::shared_ptr<viewmodels::IDownloadLookup> downloads_;
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<const mvvm::TextProvider> texts_;
    std::shared_ptr<app::IDeviceKindService> deviceKind_;
};

} // namespace tavlo::channels
