#pragma once

#include "platform/async/Task.h"

#include <memory>

namespace tavlo::viewmodels {

// Runs `work` (a coroutine of `owner`, not started yet) while holding `owner`, so a
// fire-and-forget load never outlives the view model it writes to. `owner` may be empty for an
// object no shared pointer owns.
inline async::Task<void> KeepAlive(std::shared_ptr<const void> owner, async::Task<void> work)
{
    co_await std::move(work);
    owner.reset();
}

} // namespace tavlo::viewmodels
