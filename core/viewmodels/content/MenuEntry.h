#pragma once

#include "platform/mvvm/AsyncCommand.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::viewmodels {

// One entry of the plain menu: its title and the command that opens its screen.
struct MenuEntry {
    std::string Title;
    std::shared_ptr<mvvm::AsyncCommand<>> Command;
};

// One entry of the menu with icons. Entries of group 0 form the main block, group 1 sits apart.
struct IconMenuEntry {
    std::string Title;
    std::string Subtitle;
    std::string Icon;
    std::shared_ptr<mvvm::AsyncCommand<>> Command;
    std::int32_t Group = 0;
};

} // namespace tavlo::viewmodels
