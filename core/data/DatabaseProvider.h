#pragma once

#include "core/data/Connection.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace tavlo::data {

// The database was busy beyond the wait limit and a write was not made.
class DatabaseBusyError : public async::TimeoutError {
public:
    using async::TimeoutError::TimeoutError;
};

// All database work. A unit of work is a blocking function of the connection; the provider runs
// it on the task pool, one unit at a time. Units cannot call the provider again (they are plain
// functions, not tasks), so a unit never waits for a lock it holds.
class DatabaseProvider {
public:
    virtual ~DatabaseProvider() = default;

    virtual Connection& GetConnection() = 0;
    // The same connection; the data services write through it.
    virtual Connection& GetWriteConnection() = 0;

    // Runs `work` alone. Answers false, without running it, when the provider stayed busy beyond
    // its wait limit; fails with the failure of `work`.
    virtual async::Task<bool> TryRunExclusiveAsync(std::function<void(Connection&)> work) = 0;

    // Reads: complete with the default value of the result when the provider stays busy.
    template <typename F> auto RunAsync(F work)
    {
        using T = std::invoke_result_t<F&, Connection&>;
        return RunErased<T>(std::function<T(Connection&)>(std::move(work)), Busy::ReturnDefault);
    }
    // Writes: fail with DatabaseBusyError when the provider stays busy, so a skipped write is
    // never reported as done.
    template <typename F> auto RunWriteAsync(F work)
    {
        using T = std::invoke_result_t<F&, Connection&>;
        return RunErased<T>(std::function<T(Connection&)>(std::move(work)), Busy::Throw);
    }
    async::Task<void> ExecuteAsync(std::function<void(Connection&)> work);

private:
    enum class Busy { ReturnDefault, Throw };

    template <typename T> async::Task<T> RunErased(std::function<T(Connection&)> work, Busy busy)
    {
        if constexpr (std::is_void_v<T>) {
            const bool ran = co_await TryRunExclusiveAsync(std::move(work));
            if (!ran && busy == Busy::Throw)
                ThrowBusy();
        } else {
            std::optional<T> result;
            std::function<void(Connection&)> call = [&result, &work](Connection& connection) {
                result.emplace(work(connection));
            };
            const bool ran = co_await TryRunExclusiveAsync(std::move(call));
            if (!ran && busy == Busy::Throw)
                ThrowBusy();
            if (!result)
                co_return T{};
            co_return std::move(*result);
        }
    }
    [[noreturn]] void ThrowBusy() const;
};

} // namespace tavlo::data
