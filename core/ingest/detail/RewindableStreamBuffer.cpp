/*
 * Makes a forward-only source readable from its start a second time. While keeping_ is set,
 * underflow() appends each chunk to kept_ and xsgetn() goes through it, so no byte escapes the
 * record. Rewind() clears keeping_ and exposes all of kept_ as the get area; once that is
 * replayed, reads come from the source through buffer_, or straight into the caller's memory.
 */
#include "core/ingest/detail/RewindableStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace tavlo::ingest::detail {

namespace {
constexpr std::size_t kChunkSize = 64 * 1024;
}

RewindableStreamBuffer::RewindableStreamBuffer(std::streambuf& source) : source_(source)
{}

RewindableStreamBuffer::int_type RewindableStreamBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (keeping_) {
        // Read straight onto the end of what is kept; the get area is empty, so growing the
        // storage moves nothing that is still being read.
        const auto old = kept_.size();
        kept_.resize(old + kChunkSize);
        const auto got =
            source_.sgetn(kept_.data() + old, static_cast<std::streamsize>(kChunkSize));
        kept_.resize(old + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
        if (got <= 0)
            return traits_type::eof();
        // Only the new bytes are unread. With 65,536 bytes kept and 1,000 more read, the get area
        // spans 66,536 bytes and reading goes on at offset 65,536. Setting all three pointers anew
        // is needed because the resize may have moved the storage.
        setg(kept_.data(), kept_.data() + old, kept_.data() + kept_.size());
        return traits_type::to_int_type(*gptr());
    }
    // Past the replayed bytes: they are not needed any more.
    if (!kept_.empty()) {
        // The get area still points into kept_, so it is detached before the bytes go.
        setg(nullptr, nullptr, nullptr);
        kept_ = {};
    }
    if (buffer_.empty())
        buffer_.resize(kChunkSize);
    const auto got = source_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (got <= 0)
        return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize RewindableStreamBuffer::xsgetn(char_type* target, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        const auto available = egptr() - gptr();
        if (available > 0) {
            const auto n = std::min(available, count - done);
            std::memcpy(target + done, gptr(), static_cast<std::size_t>(n));
            gbump(static_cast<int>(n));
            done += n;
            continue;
        }
        if (!keeping_) {
            // Nothing left to replay: read straight from the source, without a copy here.
            if (!kept_.empty()) {
                setg(nullptr, nullptr, nullptr);
                kept_ = {};
            }
            // One request is enough: the source's sgetn already tries for the full count, so a
            // smaller result is passed on as a short read.
            const auto got = source_.sgetn(target + done, count - done);
            if (got > 0)
                done += got;
            break;
        }
        // While keeping, the bytes must land in kept_ first; the next round copies them out of the
        // get area.
        if (traits_type::eq_int_type(underflow(), traits_type::eof()))
            break;
    }
    return done;
}

// Works once: with keeping_ cleared, later bytes are no longer recorded, so a second call answers
// -1 and leaves the read position alone.
RewindableStreamBuffer::pos_type RewindableStreamBuffer::Rewind()
{
    if (!keeping_)
        return pos_type(off_type(-1));
    keeping_ = false;
    setg(kept_.data(), kept_.data(), kept_.data() + kept_.size());
    return pos_type(0);
}

RewindableStreamBuffer::pos_type RewindableStreamBuffer::seekoff(off_type offset,
                                                                 std::ios_base::seekdir direction,
                                                                 std::ios_base::openmode which)
{
    // Position queries fail here as well: tellg() asks for offset 0 from the current position, not
    // from the beginning.
    if (offset != 0 || direction != std::ios_base::beg || !(which & std::ios_base::in))
        return pos_type(off_type(-1));
    // Nothing read yet: already at the beginning, and still keeping.
    if (keeping_ && kept_.empty())
        return pos_type(0);
    // A seek before the first read returned above without using up the one rewind.
    return Rewind();
}

RewindableStreamBuffer::pos_type RewindableStreamBuffer::seekpos(pos_type position,
                                                                 std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

} // namespace tavlo::ingest::detail
