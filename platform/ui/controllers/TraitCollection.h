#pragma once

#include "platform/ui/Geometry.h"

namespace tavlo::ui {

// The kind of device the interface runs on; the application sets it from the device
// information, and it decides whether a narrow window counts as compact.
enum class UserInterfaceIdiom { Unspecified, Phone, Pad, TV, Desktop };
enum class UserInterfaceSizeClass { Unspecified, Compact, Regular };
enum class InterfaceOrientation { Portrait, Landscape };

// The environment a view controller lays itself out for.
struct TraitCollection {
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::Unspecified;
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::Unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::Unspecified;

    // A phone-kind device is compact up to this width; everything else is regular.
    static constexpr double kCompactWidthLimit = 380;

    static TraitCollection forWindowSize(Size size, UserInterfaceIdiom idiom);
    bool operator==(const TraitCollection&) const = default;
};

// Portrait while the window is at least as tall as it is wide.
InterfaceOrientation OrientationForSize(Size size);

} // namespace tavlo::ui
