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
    default:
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
    if (error)
        std::rethrow_exception(error);
    ShowFailure(outcome);
    co_return outcome;
}

} // namespace tavlo::app
