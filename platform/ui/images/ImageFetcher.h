#pragma once

#include "platform/async/Cancellation.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::ui {

// An image that could not be fetched: a refused address, a failed connection, an error status.
class ImageFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fetches the bytes of an image through the process's HTTP transport (TLS verified, redirects
// only to http and https) with a size limit. Blocking; run it on the task pool. Only http and
// https addresses are taken, so a playlist's file: address cannot read local files. Virtual so
// that a test can stand in for the network.
class ImageFetcher {
public:
    static constexpr std::size_t kMaxBytes = 32 * 1024 * 1024;
    virtual ~ImageFetcher() = default;
    // Throws ImageFetchError, or OperationCanceledError once `token` is cancelled.
    virtual std::vector<std::uint8_t> fetch(const std::string& address,
                                            const async::CancellationToken& token);
    // Whether fetch takes `address` at all; a fetcher that reads more than the network widens it.
    virtual bool accepts(const std::string& address) const { return isFetchableAddress(address); }
    // True for http:// and https:// addresses (any letter case).
    static bool isFetchableAddress(const std::string& address);
};

} // namespace tavlo::ui
