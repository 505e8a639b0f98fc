/*
 * Turns plain callables into an ICommand. The std::any overloads unpack the parameter to T and
 * forward to the typed ones, which ask the can-execute test; the void specialization ignores the
 * parameter it is given. Nothing here raises CanExecuteChanged, so the owner must call
 * RaiseCanExecuteChanged whenever the test's answer may have changed.
 */
#pragma once

#include "platform/mvvm/AnyValue.h"
#include "platform/mvvm/ICommand.h"

#include <functional>

namespace tavlo::mvvm {

// A synchronous command with a parameter of type T (`Command<>` takes none). Without a
// can-execute test it can always execute. Main thread only.
template <typename T = void> class Command : public ICommand {
public:
    explicit Command(std::function<void(T)> execute, std::function<bool(T)> canExecute = {})
        : execute_(std::move(execute)), canExecute_(std::move(canExecute))
    {}

    bool CanExecute(const T& parameter) const { return !canExecute_ || canExecute_(parameter); }
    void Execute(const T& parameter)
    {
        // Asked again on each call, so a trigger that still looks enabled does nothing once the
        // test fails. Only the test may be left empty: calling an empty `execute_` throws
        // std::bad_function_call.
        if (CanExecute(parameter))
            execute_(parameter);
    }

    bool CanExecute(const std::any& parameter = {}) const override
    {
        return CanExecute(detail::ValueAs<T>(parameter, "command parameter"));
    }
    void Execute(const std::any& parameter = {}) override
    {
        Execute(detail::ValueAs<T>(parameter, "command parameter"));
    }

private:
    std::function<void(T)> execute_;
    std::function<bool(T)> canExecute_;
};

template <> class Command<void> : public ICommand {
public:
    explicit Command(std::function<void()> execute, std::function<bool()> canExecute = {})
        : execute_(std::move(execute)), canExecute_(std::move(canExecute))
    {}

    bool CanExecute(const std::any& = {}) const override { return !canExecute_ || canExecute_(); }
    void Execute(const std::any& parameter = {}) override
    {
        if (CanExecute(parameter))
            execute_();
    }

private:
    std::function<void()> execute_;
    std::function<bool()> canExecute_;
};

} // namespace tavlo::mvvm
