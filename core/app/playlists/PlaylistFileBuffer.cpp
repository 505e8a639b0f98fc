/*
 * Feeds a stream from a C file by refilling one fixed window on demand, counting the bytes handed
 * out and latching an error text that ends all further reading.
 */
#include "core/app/playlists/PlaylistFileBuffer.h"

namespace tavlo::app {

namespace {

constexpr std::size_t kWindowBytes = std::size_t{1} << 16;

} // namespace

PlaylistFileBuffer::PlaylistFileBuffer(std::unique_ptr<std::FILE, int (*)(std::FILE*)> file,
                                       std::uint64_t limit)
    : file_(std::move(file)), limit_(limit), window_(kWindowBytes)
{}

PlaylistFileBuffer::int_type PlaylistFileBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (error_ || !file_)
        return traits_type::eof();
    const std::size_t count = std::fread(window_.data(), 1, window_.size(), file_.get());
    if (count == 0) {
        // A count of zero means either the end of the file or a failed read; only ferror tells
        // them apart.
        if (std::ferror(file_.get()))
            error_ = "The playlist file could not be read.";
        return traits_type::eof();
    }
    // Checked before the window is handed out, so the crossing window is dropped whole. With a
    // limit of 100000 and a file of 100001 bytes, the first 65536 are delivered and the next 34465
    // are not; a file of exactly 100000 passes.
    if (read_ + count > limit_) {
        error_ = "The playlist file grew beyond the limit while it was read.";
        overLimit_ = true;
        return traits_type::eof();
    }
    read_ += count;
    setg(window_.data(), window_.data(), window_.data() + count);
    return traits_type::to_int_type(*gptr());
}

} // namespace tavlo::app
