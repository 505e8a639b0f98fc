#pragma once

#include "platform/base/Event.h"

#include <any>

namespace tavlo::mvvm {

// What bindings and views see of a command. The parameter is type-erased; an empty `std::any`
// stands for "no parameter". Main thread only.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual bool CanExecute(const std::any& parameter = {}) const = 0;
    // Does nothing when CanExecute answers false.
    virtual void Execute(const std::any& parameter = {}) = 0;
    base::Event<>& CanExecuteChanged() { return canExecuteChanged_; }
    void RaiseCanExecuteChanged() { canExecuteChanged_.Raise(); }

private:
    base::Event<> canExecuteChanged_;
};

} // namespace tavlo::mvvm
