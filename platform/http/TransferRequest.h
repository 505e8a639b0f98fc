#pragma once

#include "platform/http/TransferRules.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::http {

// One request as the transport sends it.
struct TransferRequest {
    std::string Method = "GET";
    std::string Address;
    // Sent in this order; a field with an empty value is sent empty ("Name;" in libcurl's terms).
    std::vector<std::pair<std::string, std::string>> Headers;
    // Absent: no body. A POST without a body sends an empty one.
    std::optional<std::string> Body;
    TransferRules Rules;

    // A GET of `address` under the default rules.
    static TransferRequest Get(std::string address)
    {
        TransferRequest request;
        request.Address = std::move(address);
        return request;
    }
};

} // namespace tavlo::http
