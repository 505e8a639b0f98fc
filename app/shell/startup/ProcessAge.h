#pragma once

namespace tavlo::shell {

// How long this process has run, in milliseconds, from the kernel's record of its start (10 ms
// steps); the start-up's milestones are logged with it.
double ProcessAgeMilliseconds();

} // namespace tavlo::shell
