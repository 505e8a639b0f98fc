#pragma once

#include "platform/base/TimeSpan.h"

namespace tavlo::http {

enum class ContentDecoding {
    // The body arrives as the server sent it.
    AsSent,
    // Ask for gzip or deflate and hand on the decompressed body.
    Decompress,
};

enum class ConnectionReuse {
    // The connection stays open for the next transfer to the same server.
    Keep,
    // The connection is closed when the transfer ends (long downloads gain nothing from keeping
    // it).
    Close,
};

// The limits of one transfer. What is not a setting here holds for every transfer: only http
// and https are spoken (also after a redirect; a file: or any other address is refused) and TLS
// peers and host names are always verified.
struct TransferRules {
    // Redirects followed before the transfer fails; 0 hands the redirect answer itself back.
    int MaxRedirects = 10;
    base::TimeSpan ConnectTimeout = base::TimeSpan::FromSeconds(15);
    // A transfer that moves less than LowSpeedLimit bytes per second for LowSpeedTime fails as
    // timed out (whole seconds, at least one), so a server that drips holds nothing for long.
    long LowSpeedLimit = 1;
    base::TimeSpan LowSpeedTime = base::TimeSpan::FromSeconds(30);
    // The whole exchange must end within this span; zero or less means no limit.
    base::TimeSpan Timeout{};
    // Bytes read from the connection at once; 0 keeps libcurl's default.
    long ReceiveBufferSize = 0;
    ContentDecoding Decoding = ContentDecoding::AsSent;
    ConnectionReuse Reuse = ConnectionReuse::Keep;
};

} // namespace tavlo::http
