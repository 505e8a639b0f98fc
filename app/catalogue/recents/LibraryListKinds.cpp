#include "app/catalogue/recents/LibraryListKinds.h"

#include "app/catalogue/library/LibraryIcons.h"

namespace tavlo::catalogue {

LibraryExtraCommand LibraryListKinds::ExtraCommand(LibraryFamily family, LibraryKind kind)
{
    // Recent live channels bind the rows' second swipe action; recent films and series, and
    // favourite series, the grid's third command; favourite live channels and films nothing.
    // The new entries' films and series offer their options sheet on a long press.
    if (family == LibraryFamily::NewEntries)
        return kind == LibraryKind::LiveTv ? LibraryExtraCommand::None
                                           : LibraryExtraCommand::ThirdCommand;
    if (family == LibraryFamily::Recents)
        return kind == LibraryKind::LiveTv ? LibraryExtraCommand::SecondSwipeAction
                                           : LibraryExtraCommand::ThirdCommand;
    return kind == LibraryKind::Series ? LibraryExtraCommand::ThirdCommand
                                       : LibraryExtraCommand::None;
}

const char* LibraryListKinds::TabTitleKey(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::LiveTv:
        return "LiveTvTitle";
    case LibraryKind::Films:
        return "MoviesTitle";
    case LibraryKind::Series:
        return "SeriesTitle";
    }
    return "LiveTvTitle";
}

const char* LibraryListKinds::FallbackTabTitle(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::LiveTv:
        return "Live TV";
    case LibraryKind::Films:
        return "Films";
    case LibraryKind::Series:
        return "Series";
    }
    return "Live TV";
}

std::shared_ptr<ui::Image> LibraryListKinds::TabImage(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::LiveTv:
        return LibraryIcons::LiveTv();
    case LibraryKind::Films:
        return LibraryIcons::Films();
    case LibraryKind::Series:
        return LibraryIcons::Series();
    }
    return LibraryIcons::LiveTv();
}

} // namespace tavlo::catalogue
