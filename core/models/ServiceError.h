#pragma once

#include <string>

namespace tavlo::models {

// The error record of a failed service answer: what the service said (its code and message), or
// what the client found wrong with the answer (a transport failure, a body it could not read).
struct ServiceError {
    std::string Code;
    std::string Message;

    std::string ToString() const { return Code.empty() ? Message : Code + ": " + Message; }
    bool operator==(const ServiceError&) const = default;
};

} // namespace tavlo::models
