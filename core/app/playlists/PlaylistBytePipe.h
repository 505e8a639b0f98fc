#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

namespace tavlo::app {

// Carries a download's bytes from the transfer's thread to the parser's thread as they arrive,
// so that the playlist is read while it downloads instead of after it, and neither side holds
// the whole file. At most `capacity` bytes wait between the two: the writer waits while the
// reader is behind. The reader sees the end of the stream when the writer finishes or fails, or
// when the bytes pass `limit`; like a file buffer it says why instead of throwing, because a
// stream swallows what its buffer throws. Once the reader stops, a writer's next write throws
// `ReaderStopped`, which ends the transfer.
class PlaylistBytePipe : public std::streambuf {
public:
    class ReaderStopped : public std::runtime_error {
    public:
        ReaderStopped() : std::runtime_error("the playlist reader stopped before the end") {}
    };

    PlaylistBytePipe(std::uint64_t limit, std::size_t capacity = 4 * 1024 * 1024);

    // Writer side (one thread).
    void Write(std::string_view bytes);
    void Finish();
    void Fail(std::string reason, bool overLimit = false);

    // Reader side: after the reader is done (at the end or early), so that a waiting writer stops.
    void StopReading();

    // Why the stream ended before the download's end, fit to show; none while all is well.
    std::optional<std::string> Error() const;
    bool OverLimit() const;

protected:
    int_type underflow() override;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> chunks_;
    std::string current_;
    std::size_t queued_ = 0;
    std::uint64_t limit_;
    std::size_t capacity_;
    std::uint64_t written_ = 0;
    bool finished_ = false;
    bool readerStopped_ = false;
    std::optional<std::string> error_;
    bool overLimit_ = false;
};

} // namespace tavlo::app
