#pragma once

namespace tavlo::kit {

// A cell that changes its look when keyboard or remote focus reaches or leaves it.
class FocusAwareCell {
public:
    virtual ~FocusAwareCell() = default;
    virtual void FocusGained() = 0;
    virtual void FocusLost() = 0;
};

} // namespace tavlo::kit
