#pragma once

#include "core/app/playlists/PlaylistBytePipe.h"
#include "net/HttpClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tavlo::app {

// Hands a streamed answer's body to a pipe as it arrives; refuses a failed answer and one
// announced larger than the limit before any byte reaches the reader.
class PipeBodySink : public net::IHttpBodySink {
public:
    PipeBodySink(std::shared_ptr<PlaylistBytePipe> pipe, std::uint64_t limit)
        : pipe_(std::move(pipe)), limit_(limit)
    {}

    bool OnResponseStart(const net::HttpResponseMessage& head) override
    {
        Status = head.StatusCode;
        if (!head.IsSuccessStatusCode())
            return false;
        if (head.ContentLength && *head.ContentLength > 0 &&
            static_cast<std::uint64_t>(*head.ContentLength) > limit_) {
            AnnouncedOverLimit = true;
            return false;
        }
        return true;
    }

    void OnData(std::string_view bytes) override { pipe_->Write(bytes); }

    std::optional<int> Status;
    bool AnnouncedOverLimit = false;

private:
    std::shared_ptr<PlaylistBytePipe> pipe_;
    std::uint64_t limit_;
};

} // namespace tavlo::app
