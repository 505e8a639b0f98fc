#pragma once

#include <cstdint>
#include <string>

namespace tavlo::device {

// Why a transfer task ended without success. The codes follow the phone platform's URL error
// domain, so callers written against it keep their checks (-999 is "cancelled").
struct TransferError {
    static constexpr std::int32_t kUnknown = -1;
    static constexpr std::int32_t kCancelled = -999;
    static constexpr std::int32_t kTimedOut = -1001;
    static constexpr std::int32_t kUnsupportedAddress = -1002;
    static constexpr std::int32_t kCannotFindHost = -1003;
    static constexpr std::int32_t kCannotConnectToHost = -1004;
    static constexpr std::int32_t kNetworkConnectionLost = -1005;
    static constexpr std::int32_t kTooManyRedirects = -1007;
    static constexpr std::int32_t kBadServerResponse = -1011;
    static constexpr std::int32_t kSecureConnectionFailed = -1200;
    static constexpr std::int32_t kCannotWriteToFile = -3003;

    std::int32_t Code = kUnknown;
    std::string Description;
};

} // namespace tavlo::device
