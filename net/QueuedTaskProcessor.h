#pragma once

#include "core/models/IdentifiedPair.h"
#include "platform/async/IDelaySource.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::net {

// Work nobody waits for, awaited one item at a time in arrival order on one loop of the task
// pool. Each item is timed and logged; a failing item is logged and the loop goes on. Idle, the
// loop looks again every 100 ms on `delaySource` (the machine's clock when none is given); an
// Enqueue or a Stop wakes it at once. Any thread may call.
class QueuedTaskProcessor {
public:
    // First: the work (started when its turn comes); Second: its name; Id: its key.
    using WorkItem = models::IdentifiedPair<async::Task<void>, std::optional<std::string>>;

    static constexpr const char* kUnnamed = "(unnamed)";

    explicit QueuedTaskProcessor(std::shared_ptr<base::ILogger> logger,
                                 std::shared_ptr<async::IDelaySource> delaySource = nullptr);
    // Stops the loop (the item being awaited still finishes).
    ~QueuedTaskProcessor();
    QueuedTaskProcessor(const QueuedTaskProcessor&) = delete;
    QueuedTaskProcessor& operator=(const QueuedTaskProcessor&) = delete;

    void Enqueue(WorkItem item);
    // The loop ends at its next check; queued items stay unawaited.
    void Stop();
    bool IsRunningForTesting() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tavlo::net
