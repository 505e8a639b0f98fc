#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationItem.h"

#include <memory>

namespace tavlo::shell {

// The Close and Done buttons of every modal form: Close on the left, Done on the right, each
// tap executing its view-model command. The forms themselves check and store nothing.
struct FormBarButtons {
    std::shared_ptr<ui::BarButtonItem> close;
    std::shared_ptr<ui::BarButtonItem> done;

    static FormBarButtons Install(ui::NavigationItem& item, std::shared_ptr<mvvm::ICommand> close,
                                  std::shared_ptr<mvvm::ICommand> done);
};

} // namespace tavlo::shell
