#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"
#include "platform/mvvm/AnyValue.h"
#include "platform/mvvm/ICommand.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace tavlo::mvvm {

struct AsyncCommandOptions {
    // Off by default: an execution asked for while one runs is refused.
    bool AllowConcurrentExecutions = false;
    // Where failures of Execute are logged; the fallback logger when empty.
    std::shared_ptr<base::ILogger> Logger;
};

namespace detail {

// The part of an asynchronous command that does not depend on its parameter type. Its state is
// shared with running executions, so a command may go away while one still runs.
class AsyncCommandCore {
public:
    using Work = std::function<async::Task<void>(async::CancellationToken)>;

    AsyncCommandCore(ICommand& owner, AsyncCommandOptions options);
    ~AsyncCommandCore();
    AsyncCommandCore(const AsyncCommandCore&) = delete;
    AsyncCommandCore& operator=(const AsyncCommandCore&) = delete;

    bool IsRunning() const;
    bool IsRefusedWhileRunning() const;
    // Starts `work` without waiting; refused (answers false) while another execution runs
    // and concurrency is off. A failure is logged, a cancellation at debug level.
    bool Start(Work work);
    // Runs `work` and completes with it; a refused execution completes at once.
    async::Task<void> Run(Work work);
    void Cancel();

    struct State;

private:
    std::shared_ptr<State> state_;
};

template <typename F, typename... A> constexpr bool kCallable = std::is_invocable_v<F&, A...>;

} // namespace detail

// An asynchronous command with a parameter of type T (`AsyncCommand<>` takes none). The action
// receives the command's own cancellation token (Cancel cancels the executions running now;
// later executions get a fresh token). The action may take (T, token), (T), or for
// AsyncCommand<> (token) or nothing; the optional can-execute test may take T or nothing.
// While an execution runs and concurrency is off, CanExecute answers false and a second
// Execute is refused. Main thread only.
template <typename T = void> class AsyncCommand : public ICommand {
public:
    using Parameter = std::conditional_t<std::is_void_v<T>, std::nullptr_t, T>;

    template <typename F, typename C = std::nullptr_t>
    explicit AsyncCommand(F execute, C canExecute = nullptr, AsyncCommandOptions options = {})
        : core_(*this, std::move(options))
    {
        if constexpr (std::is_void_v<T>) {
            if constexpr (detail::kCallable<F, async::CancellationToken>)
                execute_ = [f = std::move(execute)](Parameter, async::CancellationToken token) {
                    return f(token);
                };
            else
                execute_ = [f = std::move(execute)](Parameter, async::CancellationToken) {
                    return f();
                };
        } else {
            if constexpr (detail::kCallable<F, T, async::CancellationToken>)
                execute_ = std::move(execute);
            else
                execute_ = [f = std::move(execute)](Parameter parameter, async::CancellationToken) {
                    return f(std::move(parameter));
                };
        }
        if constexpr (std::is_null_pointer_v<C>) {
        } else if constexpr (!std::is_void_v<T> && detail::kCallable<C, T>) {
            canExecute_ = std::move(canExecute);
        } else {
            canExecute_ = [c = std::move(canExecute)](const Parameter&) { return c(); };
        }
    }

    bool IsRunning() const { return core_.IsRunning(); }
    void Cancel() { core_.Cancel(); }

    bool CanExecute(const std::any& parameter = {}) const override
    {
        return CanExecuteTyped(ToParameter(parameter));
    }
    void Execute(const std::any& parameter = {}) override { ExecuteTyped(ToParameter(parameter)); }

    // Awaitable execution: a failure of the action reaches the caller. A refused execution
    // (can-execute false, or another one running) completes at once without running.
    async::Task<void> ExecuteAsync(const std::any& parameter = {})
    {
        return ExecuteTypedAsync(ToParameter(parameter));
    }

    bool CanExecuteTyped(const Parameter& parameter) const
    {
        if (core_.IsRefusedWhileRunning())
            return false;
        return !canExecute_ || canExecute_(parameter);
    }
    void ExecuteTyped(Parameter parameter)
    {
        if (CanExecuteTyped(parameter))
            core_.Start(Bind(std::move(parameter)));
    }
    async::Task<void> ExecuteTypedAsync(Parameter parameter)
    {
        if (!CanExecuteTyped(parameter))
            return core_.Run(nullptr);
        return core_.Run(Bind(std::move(parameter)));
    }

private:
    static Parameter ToParameter(const std::any& parameter)
    {
        if constexpr (std::is_void_v<T>)
            return nullptr;
        else
            return detail::ValueAs<T>(parameter, "command parameter");
    }
    detail::AsyncCommandCore::Work Bind(Parameter parameter)
    {
        return [execute = execute_, parameter = std::move(parameter)](
                   async::CancellationToken token) { return execute(parameter, token); };
    }

    std::function<async::Task<void>(Parameter, async::CancellationToken)> execute_;
    std::function<bool(const Parameter&)> canExecute_;
    detail::AsyncCommandCore core_;
};

} // namespace tavlo::mvvm
