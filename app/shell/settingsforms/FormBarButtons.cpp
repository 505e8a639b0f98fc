/*
 * Turns two view-model commands into the bar buttons of a form. Install wraps each command in a
 * tap handler, puts the buttons on the navigation item and returns them, sharing ownership with
 * the caller.
 */
#include "app/shell/settingsforms/FormBarButtons.h"

namespace tavlo::shell {

namespace {

ui::BarButtonItem::Action Executing(std::shared_ptr<mvvm::ICommand> command)
{
    // The handler owns the command and asks CanExecute at each tap, not at installation; a null
    // command makes the tap do nothing.
    return [command = std::move(command)](ui::BarButtonItem&) {
        if (command && command->CanExecute())
            command->Execute();
    };
}

} // namespace

FormBarButtons FormBarButtons::Install(ui::NavigationItem& item,
                                       std::shared_ptr<mvvm::ICommand> close,
                                       std::shared_ptr<mvvm::ICommand> done)
{
    FormBarButtons buttons{std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Close,
                                                               Executing(std::move(close))),
                           std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done,
                                                               Executing(std::move(done)))};
    item.setLeftBarButtonItem(buttons.close);
    item.setRightBarButtonItem(buttons.done);
    return buttons;
}

} // namespace tavlo::shell
