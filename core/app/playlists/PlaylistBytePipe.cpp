#include "core/app/playlists/PlaylistBytePipe.h"

namespace tavlo::app {

PlaylistBytePipe::PlaylistBytePipe(std::uint64_t limit, std::size_t capacity)
    : limit_(limit), capacity_(capacity == 0 ? 1 : capacity)
{}

void PlaylistBytePipe::Write(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::unique_lock lock(mutex_);
    if (readerStopped_)
        throw ReaderStopped();
    if (finished_)
        return;
    if (written_ + bytes.size() > limit_) {
        // The reader gets no part of a playlist that is larger than it may be.
        error_ = "The playlist holds more than the limit of " + std::to_string(limit_) + " bytes.";
        overLimit_ = true;
        finished_ = true;
        changed_.notify_all();
        throw ReaderStopped();
    }
    // One chunk above the capacity still goes in when nothing waits, so a large chunk cannot
    // wait forever.
    changed_.wait(lock, [&] {
        return readerStopped_ || queued_ == 0 || queued_ + bytes.size() <= capacity_;
    });
    if (readerStopped_)
        throw ReaderStopped();
    written_ += bytes.size();
    queued_ += bytes.size();
    chunks_.emplace_back(bytes);
    changed_.notify_all();
}

void PlaylistBytePipe::Finish()
{
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

void PlaylistBytePipe::Fail(std::string reason, bool overLimit)
{
    std::lock_guard lock(mutex_);
    if (!error_) {
        error_ = std::move(reason);
        overLimit_ = overLimit;
    }
    finished_ = true;
    changed_.notify_all();
}

void PlaylistBytePipe::StopReading()
{
    std::lock_guard lock(mutex_);
    readerStopped_ = true;
    chunks_.clear();
    queued_ = 0;
    changed_.notify_all();
}

std::optional<std::string> PlaylistBytePipe::Error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

bool PlaylistBytePipe::OverLimit() const
{
    std::lock_guard lock(mutex_);
    return overLimit_;
}

PlaylistBytePipe::int_type PlaylistBytePipe::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !chunks_.empty() || finished_ || readerStopped_; });
    // A failed download ends the stream at once: what came before is not the playlist.
    if (chunks_.empty() || error_ || readerStopped_)
        return traits_type::eof();
    current_ = std::move(chunks_.front());
    chunks_.pop_front();
    queued_ -= current_.size();
    changed_.notify_all();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
}

} // namespace tavlo::app
