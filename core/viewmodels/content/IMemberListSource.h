#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstddef>

namespace tavlo::viewmodels {

// How many keys are members (the keys the options sheets' guarded pair protects). The menu
// asks before it opens a section that could show them.
class IMemberListSource {
public:
    virtual ~IMemberListSource() = default;
    virtual async::Task<std::size_t> CountAsync(async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
