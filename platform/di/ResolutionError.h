#pragma once

#include <stdexcept>
#include <string>

namespace tavlo::di {

// A service that is not registered, or whose construction failed.
class ResolutionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Services that need each other to be built; the message shows the chain ("A -> B -> A").
class CircularDependencyError : public ResolutionError {
public:
    using ResolutionError::ResolutionError;
};

} // namespace tavlo::di
