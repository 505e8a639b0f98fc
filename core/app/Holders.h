#pragma once

#include <any>
#include <vector>

namespace tavlo::app {

// Small holders of the core; they store and return their members only.

// A list of flags; SetFlag replaces it by a list of one.
class FlagHolder {
public:
    const std::vector<bool>& Flags() const { return flags_; }
    void SetFlags(std::vector<bool> flags) { flags_ = std::move(flags); }
    void SetFlag(bool flag) { flags_ = {flag}; }

private:
    std::vector<bool> flags_;
};

// One reference of any type.
class ReferenceHolder {
public:
    std::any Reference;
};

// A type that only marks.
class EmptyMarker {};

} // namespace tavlo::app
