#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace tavlo::ui {

// Page Up/Down, Home and End on a list, along its vertical axis; answers whether the key was
// one of them.
bool ScrollListForKey(ScrollView& list, const KeyEvent& event);
// F5 or Ctrl+R.
bool IsRefreshKey(const KeyEvent& event);

} // namespace tavlo::ui
