/*
 * Counts the running executions of a command, refuses overlapping ones unless they are allowed,
 * and tells the owning command when it turns busy or idle. Start and Run both pass through Begin,
 * RunCounted and End; Start logs a failure while Run hands it to the awaiting caller. Executions
 * share the state, which therefore outlives the command if need be.
 */
#include "platform/mvvm/AsyncCommand.h"

#include "platform/async/FireAndForget.h"

namespace tavlo::mvvm::detail {

struct AsyncCommandCore::State {
    // Null once the command is gone: a running execution then has nobody to notify.
    ICommand* owner = nullptr;
    bool allowConcurrent = false;
    std::shared_ptr<base::ILogger> logger;
    int running = 0;
    async::CancellationTokenSource source;
};

namespace {

using StatePtr = std::shared_ptr<AsyncCommandCore::State>;

// Notifies only on the step from 0 to 1, and End only from 1 to 0. A second concurrent execution,
// 1 to 2, raises nothing.
void Begin(AsyncCommandCore::State& state)
{
    ++state.running;
    if (state.running == 1 && state.owner != nullptr)
        state.owner->RaiseCanExecuteChanged();
}

void End(AsyncCommandCore::State& state)
{
    --state.running;
    if (state.running == 0 && state.owner != nullptr)
        state.owner->RaiseCanExecuteChanged();
}

bool Refused(const AsyncCommandCore::State& state)
{
    return !state.allowConcurrent && state.running > 0;
}

// Runs one execution that Begin already counted.
async::Task<void> RunCounted(StatePtr state, AsyncCommandCore::Work work,
                             async::CancellationToken token)
{
    // The exception is kept until End has run, so a failed or cancelled execution also leaves the
    // count and the command becomes available again.
    std::exception_ptr error;
    try {
        co_await work(token);
    } catch (...) {
        error = std::current_exception();
    }
    End(*state);
    if (error)
        std::rethrow_exception(error);
}

async::Task<void> RunChecked(StatePtr state, AsyncCommandCore::Work work)
{
    if (!work || Refused(*state))
        co_return;
    Begin(*state);
    auto token = state->source.get_token();
    co_await RunCounted(state, std::move(work), token);
}

} // namespace

AsyncCommandCore::AsyncCommandCore(ICommand& owner, AsyncCommandOptions options)
    : state_(std::make_shared<State>())
{
    state_->owner = &owner;
    state_->allowConcurrent = options.AllowConcurrentExecutions;
    state_->logger = options.Logger ? options.Logger : base::FallbackLogger("tavlo.mvvm.command");
}

AsyncCommandCore::~AsyncCommandCore()
{
    // Executions still running keep the state alive, and their End must not call into the
    // destroyed command.
    state_->owner = nullptr;
}

bool AsyncCommandCore::IsRunning() const
{
    return state_->running > 0;
}

bool AsyncCommandCore::IsRefusedWhileRunning() const
{
    return Refused(*state_);
}

bool AsyncCommandCore::Start(Work work)
{
    if (Refused(*state_))
        return false;
    // Counted before the task starts, so an Execute right after this one is refused.
    Begin(*state_);
    auto token = state_->source.get_token();
    async::FireAndForget(RunCounted(state_, std::move(work), token), state_->logger);
    return true;
}

async::Task<void> AsyncCommandCore::Run(Work work)
{
    return RunChecked(state_, std::move(work));
}

void AsyncCommandCore::Cancel()
{
    // The old source is stopped before it is replaced. Running executions hold its tokens; later
    // ones take theirs from the new source.
    state_->source.request_stop();
    state_->source = async::CancellationTokenSource();
}

} // namespace tavlo::mvvm::detail
