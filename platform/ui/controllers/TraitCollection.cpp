/*
 * Derives size classes and orientation from a window size.
 */
#include "platform/ui/controllers/TraitCollection.h"

namespace tavlo::ui {

TraitCollection TraitCollection::forWindowSize(Size size, UserInterfaceIdiom idiom)
{
    TraitCollection traits;
    traits.userInterfaceIdiom = idiom;
    const bool phoneKind = idiom == UserInterfaceIdiom::Phone;
    // Each axis is judged alone and the limit itself counts as compact: a phone window of 360 by
    // 800 is compact in width and regular in height, while a pad window of the same size is
    // regular in both.
    traits.horizontalSizeClass = phoneKind && size.width <= kCompactWidthLimit
                                     ? UserInterfaceSizeClass::Compact
                                     : UserInterfaceSizeClass::Regular;
    traits.verticalSizeClass = phoneKind && size.height <= kCompactWidthLimit
                                   ? UserInterfaceSizeClass::Compact
                                   : UserInterfaceSizeClass::Regular;
    return traits;
}

InterfaceOrientation OrientationForSize(Size size)
{
    return size.height >= size.width ? InterfaceOrientation::Portrait
                                     : InterfaceOrientation::Landscape;
}

} // namespace tavlo::ui
