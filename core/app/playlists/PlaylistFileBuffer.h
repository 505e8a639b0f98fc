#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace tavlo::app {

// Reads an opened playlist file as a stream, a window at a time, so that the parser reads it as
// it comes instead of a copy of the whole file. It stops at `limit` bytes: a file that grows
// beyond the limit while it is read ends there, and the buffer says why instead of throwing,
// because a stream swallows what its buffer throws. It does not seek.
class PlaylistFileBuffer : public std::streambuf {
public:
    PlaylistFileBuffer(std::unique_ptr<std::FILE, int (*)(std::FILE*)> file, std::uint64_t limit);

    // Why the reading stopped before the end of the file, fit to show; none while all is well.
    const std::optional<std::string>& Error() const { return error_; }
    // The reading stopped because the file grew beyond the limit.
    bool OverLimit() const { return overLimit_; }

protected:
    int_type underflow() override;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::uint64_t limit_;
    std::uint64_t read_ = 0;
    std::vector<char> window_;
    std::optional<std::string> error_;
    bool overLimit_ = false;
};

} // namespace tavlo::app
