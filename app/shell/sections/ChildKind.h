#pragma once

namespace tavlo::shell {

// The number a child screen declares so that messages meant for it find it: the live channel
// list, the programme guide and the three kinds of search results.
enum class ChildKind {
    LiveChannels = 0,
    ProgrammeGuide = 1,
    LiveSearch = 2,
    FilmSearch = 3,
    SeriesSearch = 4
};

} // namespace tavlo::shell
