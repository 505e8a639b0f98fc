#pragma once

#include <cstdint>

namespace tavlo::viewmodels {

// Tells the newest of several overlapping loads of one list from the older ones: each load
// takes a ticket when it starts and publishes its items only while its ticket is still the
// newest, so a load overtaken by a later one (a change event during a fetch) adds nothing.
// Main thread only.
class LatestLoad {
public:
    using Ticket = std::uint64_t;

    Ticket Begin() { return ++latest_; }
    bool IsLatest(Ticket ticket) const { return ticket == latest_; }
    // Makes every running load stale (a search or a removal that rebuilt the list itself).
    void Invalidate() { ++latest_; }

private:
    Ticket latest_ = 0;
};

} // namespace tavlo::viewmodels
