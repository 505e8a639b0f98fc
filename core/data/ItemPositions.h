#pragma once

namespace tavlo::data {

// How a playlist's stored items are numbered: by the positions they came with (which may be
// equal), or group by group in the order the groups came (a group's entries together, in the
// order they arrived), which is the order of a playlist's lists whatever order its lines had.
enum class ItemPositions { AsGiven, GroupByGroup };

} // namespace tavlo::data
