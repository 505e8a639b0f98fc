#pragma once

#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <istream>
#include <memory>
#include <string>

namespace tavlo::net {

// Tells whether a stream is a playlist: some line starts with "#EXTM3U" (any letter case),
// after a UTF-8 or UTF-16 byte-order mark. Reads on the task pool.
class PlaylistContentProbe {
public:
    static constexpr const char* kMarker = "#EXTM3U";

    explicit PlaylistContentProbe(std::shared_ptr<base::ILogger> logger);

    // A seekable stream is rewound before and after. Without leaveOpen a file stream is closed
    // afterwards.
    async::Task<bool> ProbeAsync(std::shared_ptr<std::istream> stream, bool leaveOpen);
    // False when the file cannot be read.
    async::Task<bool> ProbeFileAsync(std::string path);

    // The same test, blocking, on the calling thread.
    static bool Probe(std::istream& stream);

private:
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::net
