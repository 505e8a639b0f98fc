#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo::http {

// The head of the final answer (after redirects).
struct ResponseHead {
    int StatusCode = 0;
    // Header fields in the order received, names as sent, values without surrounding space.
    std::vector<std::pair<std::string, std::string>> Fields;
    // The Content-Length of the answer, when it had one.
    std::optional<std::int64_t> ContentLength;
    // Where the answer came from after redirects.
    std::string Address;

    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
    // The first field of this name, ignoring case.
    std::optional<std::string_view> Field(std::string_view name) const;
};

// A whole answer read into memory.
struct FetchedResponse {
    ResponseHead Head;
    std::string Body;
};

} // namespace tavlo::http
