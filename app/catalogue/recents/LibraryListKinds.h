#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace tavlo::catalogue {

// The lists families of the library, with one list per content kind each: the recents, the
// favourites and the entries the latest playlist load brought.
enum class LibraryFamily { Recents, Favourites, NewEntries };
enum class LibraryKind { LiveTv = 0, Films = 1, Series = 2 };
// The command a list binds besides opening: none, the live rows' second swipe action, or the
// poster grid's third command (a long press on a poster).
enum class LibraryExtraCommand { None, SecondSwipeAction, ThirdCommand };

// What tells the lists of the library apart: their tab (title key and image, the same as the
// section tabs of the kind) and the extra command each binds.
class LibraryListKinds {
public:
    static LibraryExtraCommand ExtraCommand(LibraryFamily family, LibraryKind kind);
    static const char* TabTitleKey(LibraryKind kind);
    static const char* FallbackTabTitle(LibraryKind kind);
    static std::shared_ptr<ui::Image> TabImage(LibraryKind kind);
    static bool IsPosterGrid(LibraryKind kind) { return kind != LibraryKind::LiveTv; }
};

} // namespace tavlo::catalogue
