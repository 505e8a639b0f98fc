#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::ingest::detail {

// Reads a stream line by line through a fixed buffer: LF, CRLF and CR-only line ends, a UTF-8
// byte-order mark skipped, lines that are not valid UTF-8 decoded as Windows-1252. Lines longer
// than the limit are consumed and reported, never held, so no input grows memory without bound.
class LineReader {
public:
    static constexpr std::size_t kMaxLineLength = 1 << 20;

    explicit LineReader(std::istream& stream);

    // The next line without its line end, valid until the next call; nothing at the end.
    // Throws std::ios_base::failure when the stream reports an error.
    std::optional<std::string_view> Next();

    std::int64_t LineNumber() const { return lineNumber_; }
    bool LastWasDecoded() const { return decoded_; }
    // Lines dropped for their length so far.
    std::int64_t OverlongLines() const { return overlong_; }

private:
    bool Fill();

    std::istream& stream_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool first_ = true;
    bool pendingCr_ = false;
    std::string long_;
    std::string decodedBuffer_;
    bool decoded_ = false;
    std::int64_t lineNumber_ = 0;
    std::int64_t overlong_ = 0;
};

// Positions a stream at its beginning when it can seek; otherwise leaves it where it is.
void RewindIfSeekable(std::istream& stream);

} // namespace tavlo::ingest::detail
