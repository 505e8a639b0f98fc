#pragma once

#include <streambuf>
#include <vector>

namespace tavlo::ingest::detail {

// A stream buffer over another one that may not seek (a download as it arrives): it keeps what
// is read until the first rewind, so that a reader can look at the beginning (format detection)
// and go back to it once for the real pass. Seeking to the beginning is the only seek; it works
// while nothing was read, or once after reading. The kept bytes are let go once they have been
// read again, so memory stays that of the look-ahead.
class RewindableStreamBuffer : public std::streambuf {
public:
    explicit RewindableStreamBuffer(std::streambuf& source);

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char_type* target, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    pos_type Rewind();

    std::streambuf& source_;
    bool keeping_ = true;
    std::vector<char> kept_;
    std::vector<char> buffer_;
};

} // namespace tavlo::ingest::detail
