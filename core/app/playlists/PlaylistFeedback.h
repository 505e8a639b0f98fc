#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "platform/async/Task.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"

#include <functional>
#include <memory>

namespace tavlo::app {

// Tells the user what an add or a reload of a playlist came to, for the callers of the playlist
// road (the forms, the command line): the loading indicator while it runs, and an alert with
// the failure's reason. The fixed texts come from the text table. Shared; any thread (the
// dialogs are posted to the main thread).
class PlaylistFeedback {
public:
    PlaylistFeedback(std::shared_ptr<mvvm::IDialogService> dialogs,
                     std::shared_ptr<mvvm::TextProvider> texts);

    enum class Loading { Shown, Hidden };

    // Runs the work with the loading indicator shown (when asked) and alerts a failure.
    async::Task<PlaylistOutcome> RunAsync(async::Task<PlaylistOutcome> work, Loading loading);

    // Work that is given the token it stops on.
    using StoppableWork = std::function<async::Task<PlaylistOutcome>(async::CancellationToken)>;
    // Runs the work under the loading indicator with a cancel button: pressing it stops the
    // work, which changes nothing stored, and the outcome is a failure that says it was
    // cancelled (no alert: the user asked for it). A failure of the work itself is alerted; the
    // caller's own token still cancels by throwing.
    async::Task<PlaylistOutcome> RunCancellableAsync(StoppableWork work,
                                                     async::CancellationToken token);

    // The alert of a failed outcome; nothing for a loaded one.
    void ShowFailure(const PlaylistOutcome& outcome);
    // The text the alert shows for a failed outcome.
    std::string FailureText(const PlaylistOutcome& outcome) const;

private:
    void SetLoading(bool shown);
    void ShowCancellableLoading(std::shared_ptr<async::LinkedCancellationSource> source);

    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<mvvm::TextProvider> texts_;
};

} // namespace tavlo::app
