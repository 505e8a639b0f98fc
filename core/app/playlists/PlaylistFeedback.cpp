/*
 * Runs playlist work between a posted show and a posted hide of the loading indicator, then alerts
 * the user if the outcome is a failure. Both runners park an exception in an exception_ptr, so the
 * indicator is hidden before the error is rethrown or turned into an outcome. Texts are looked up
 * on the calling thread, and only the dialog calls move to the main thread. Each posted call holds
 * its own shared pointer to the dialogs, so it does not need this object to be alive when it runs.
 */
#include "core/app/playlists/PlaylistFeedback.h"

#include "core/app/CoreConstants.h"
#include "platform/async/MainThread.h"

#include <stdexcept>

namespace tavlo::app {

PlaylistFeedback::PlaylistFeedback(std::shared_ptr<mvvm::IDialogService> dialogs,
                                   std::shared_ptr<mvvm::TextProvider> texts)
    : dialogs_(std::move(dialogs)), texts_(std::move(texts))
{
    if (!dialogs_ || !texts_)
        throw std::invalid_argument("PlaylistFeedback needs the dialogs and the text provider");
}

std::string PlaylistFeedback::FailureText(const PlaylistOutcome& outcome) const
{
    // An empty result means "no alert" to ShowFailure, which is how a cancelled outcome stays
    // silent.
    switch (outcome.Failure) {
    case PlaylistFailure::NotAPlaylist:
        return texts_->GetText(std::nullopt, std::nullopt, kFormatNotRecognisedKey);
    case PlaylistFailure::NoEntries:
        // The reader's own reason (lines skipped and why) is for the log, not the user.
        return texts_->GetText(std::nullopt, std::nullopt, kNoEntriesKey);
    case PlaylistFailure::NotReloadable:
        return texts_->GetText(std::nullopt, std::nullopt, kReloadBlockedKey);
    case PlaylistFailure::Busy:
        return texts_->GetText(std::nullopt, std::nullopt, kImportLockBusyKey);
    case PlaylistFailure::Cancelled:
        return {};
    default:
        // A reason of a kind of its own shows in the user's language.
        if (outcome.ReasonKey)
            if (auto text = texts_->GetText(std::nullopt, std::nullopt, *outcome.ReasonKey);
                !text.empty())
                return text;
        // Reached without a ReasonKey, and also when the key's text is empty, so a key missing its
        // translation still shows the plain Reason.
        return outcome.Reason;
    }
}

void PlaylistFeedback::ShowFailure(const PlaylistOutcome& outcome)
{
    if (outcome.Loaded())
        return;
    auto message = FailureText(outcome);
    if (message.empty())
        return;
    auto title = texts_->GetText(std::nullopt, std::nullopt, kErrorTitleKey);
    auto dialogs = dialogs_;
    // The dialogs belong to the main thread; the playlist work runs on the pool.
    async::MainThread::Instance().Post(
        [dialogs, message = std::move(message), title = std::move(title)] {
            dialogs->Alert(message, title);
        });
}

void PlaylistFeedback::SetLoading(bool shown)
{
    auto dialogs = dialogs_;
    async::MainThread::Instance().Post([dialogs, shown] {
        if (shown)
            dialogs->ShowLoading();
        else
            dialogs->HideLoading();
    });
}

void PlaylistFeedback::ShowCancellableLoading(
    std::shared_ptr<async::LinkedCancellationSource> source)
{
    auto dialogs = dialogs_;
    auto title = texts_->GetText(std::nullopt, std::nullopt, kPlaylistLoadingTitleKey);
    auto cancelText = texts_->GetText(std::nullopt, std::nullopt, kCancelButtonKey);
    async::MainThread::Instance().Post(
        [dialogs, title = std::move(title), cancelText = std::move(cancelText), source] {
            dialogs->ShowCancellableLoading(title, cancelText, [source] { source->Cancel(); });
        });
}

async::Task<PlaylistOutcome> PlaylistFeedback::RunCancellableAsync(StoppableWork work,
                                                                   async::CancellationToken token)
{
    // Linked to the caller's token, so the work stops on either the button or the caller. The
    // button's callback shares ownership, so a press that comes after the work has ended still
    // finds a live source.
    auto source = std::make_shared<async::LinkedCancellationSource>(
        std::vector<async::CancellationToken>{token});
    ShowCancellableLoading(source);
    std::exception_ptr error;
    PlaylistOutcome outcome;
    try {
        // The call sits inside the try because work may throw before it returns a task, and the
        // indicator has to be hidden then too.
        auto running = work(source->Token());
        outcome = co_await std::move(running);
    } catch (...) {
        error = std::current_exception();
    }
    SetLoading(false);
    // With the button pressed and the caller's token quiet, byButton is true and a cancelled
    // outcome is returned. If the caller's token is stopped, byButton is false even when the
    // button was pressed as well, and the exception goes on to the caller.
    if (error) {
        // Only the button's cancel is an answer; the caller's is the caller's to handle.
        const bool byButton = source->IsCancellationRequested() && !token.stop_requested();
        // Rethrowing here sorts the error by type: anything but OperationCanceledError leaves the
        // coroutine from this block, whatever byButton says.
        try {
            std::rethrow_exception(error);
        } catch (const async::OperationCanceledError&) {
            if (!byButton)
                throw;
        }
        outcome.State = PlaylistState::Failed;
        outcome.Failure = PlaylistFailure::Cancelled;
        outcome.Reason = texts_->GetText(std::nullopt, std::nullopt, kPlaylistLoadCancelledKey);
        co_return outcome;
    }
    ShowFailure(outcome);
    co_return outcome;
}

async::Task<PlaylistOutcome> PlaylistFeedback::RunAsync(async::Task<PlaylistOutcome> work,
                                                        Loading loading)
{
    if (loading == Loading::Shown)
        SetLoading(true);
    std::exception_ptr error;
    PlaylistOutcome outcome;
    try {
        outcome = co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    if (loading == Loading::Shown)
        SetLoading(false);
    // No cancellation is turned into an outcome here: every exception reaches the caller without
    // an alert, and only a returned outcome gets to ShowFailure.
    if (error)
        std::rethrow_exception(error);
    ShowFailure(outcome);
    co_return outcome;
}

} // namespace tavlo::app
