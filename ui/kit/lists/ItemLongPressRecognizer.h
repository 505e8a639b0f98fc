#pragma once

#include "platform/ui/LongPressGestureRecognizer.h"

namespace tavlo::kit {

// The long-press recogniser a collection source puts on each of its cells, once per cell. It
// carries no row: the source resolves the cell's index path when the press begins, so a cell
// reused for another item always reports the item it shows now.
class ItemLongPressRecognizer : public ui::LongPressGestureRecognizer {
public:
    using ui::LongPressGestureRecognizer::LongPressGestureRecognizer;
};

} // namespace tavlo::kit
