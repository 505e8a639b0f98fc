#pragma once

#include "platform/ui/View.h"
#include "platform/ui/lists/TableView.h"

#include <memory>

namespace tavlo::shell {

// The plain table of the shell's list screens: rows size themselves to their content and the
// screen's colour shows through.
std::shared_ptr<ui::TableView> MakeSelfSizingTable();

// Pins `view`'s four edges to `root`'s (not to its safe area); activated together.
void PinToEdges(ui::View& view, ui::View& root);

} // namespace tavlo::shell
