#pragma once

#include "app/shell/startup/ShellApplication.h"

namespace tavlo {

// The screens of the channel and catalogue modules, which sit above the shell: their services
// go into the container and their screens into the registry when the shell starts.
shell::ScreenModules AppScreenModules();

} // namespace tavlo
