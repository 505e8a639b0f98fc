/*
 * Cuts a byte stream into lines through one reused buffer. Next() scans the unread bytes between
 * begin_ and end_ and refills only when none are left; a line lying whole in the buffer comes back
 * as a view of it when no decoding is needed, and one that spans reads is joined in long_.
 * pendingCr_ carries a line end split over two reads into the next round or call.
 */
#include "core/ingest/detail/LineReader.h"

#include "core/ingest/detail/ByteSearch.h"
#include "core/ingest/detail/Text.h"

#include <cstring>
#include <istream>

namespace tavlo::ingest::detail {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

LineReader::LineReader(std::istream& stream) : stream_(stream), buffer_(kBufferSize)
{}

// Overwrites the buffer from its start, so it may run only when begin_ has reached end_. A short
// read is not the end; a read of nothing is, and eof_ makes that final.
bool LineReader::Fill()
{
    if (eof_)
        return false;
    begin_ = 0;
    end_ = 0;
    auto* source = stream_.rdbuf();
    if (!source) {
        eof_ = true;
        return false;
    }
    const auto got = source->sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (got <= 0) {
        eof_ = true;
        // Reading through the stream's buffer bypasses the stream's own state, so the end is
        // recorded by hand.
        stream_.setstate(std::ios_base::eofbit);
        return false;
    }
    end_ = static_cast<std::size_t>(got);
    return true;
}

std::optional<std::string_view> LineReader::Next()
{
    long_.clear();
    bool overlong = false;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill())
            break;
        if (first_) {
            first_ = false;
            // A byte-order mark split over two reads is too rare to handle.
            if (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, "\xEF\xBB\xBF", 3) == 0)
                begin_ += 3;
            if (begin_ == end_)
                continue;
        }
        // The line before ended in a CR that was the buffer's last byte: an LF here completes that
        // CRLF and is no empty line.
        if (pendingCr_) {
            pendingCr_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto lineEnd = FindLineEnd(start, available);
        const std::size_t length = lineEnd.Length;
        // Sixteen full reads of 64 KiB join to exactly 1,048,576 bytes, which is still kept; one
        // byte more and the line is dropped.
        if (length == available) {
            // No line end in the buffer: keep what there is and read on.
            if (!overlong && long_.size() + length <= kMaxLineLength)
                long_.append(start, length);
            else
                overlong = true;
            begin_ = end_;
            continue;
        }
        const char terminator = start[length];
        begin_ += length + 1;
        if (terminator == '\r') {
            if (begin_ < end_) {
                if (buffer_[begin_] == '\n')
                    ++begin_;
            } else {
                pendingCr_ = true;
            }
        }
        // Counted before the length check, so a dropped line still moves the numbering on.
        ++lineNumber_;
        if (overlong || long_.size() + length > kMaxLineLength) {
            ++overlong_;
            long_.clear();
            overlong = false;
            continue;
        }
        // FirstNonAscii is an offset into this last piece only, so it is of use just when the
        // piece is the whole line.
        if (long_.empty())
            return ToUtf8(std::string_view(start, length), decodedBuffer_, decoded_,
                          lineEnd.FirstNonAscii);
        long_.append(start, length);
        return ToUtf8(long_, decodedBuffer_, decoded_);
    }
    if (stream_.bad())
        throw std::ios_base::failure("the playlist stream failed while reading");
    if (!any)
        return std::nullopt;
    // The last line had no line end.
    ++lineNumber_;
    if (overlong) {
        ++overlong_;
        return std::nullopt;
    }
    return ToUtf8(long_, decodedBuffer_, decoded_);
}

void RewindIfSeekable(std::istream& stream)
{
    // Seeking fails on a stream whose fail bit is set, hence the clear before it; the one after
    // keeps a stream that cannot seek readable.
    stream.clear();
    stream.seekg(0, std::ios_base::beg);
    if (stream.fail())
        stream.clear();
}

} // namespace tavlo::ingest::detail
