#pragma once

#include "platform/base/Logger.h"

#include <mutex>
#include <vector>

namespace tavlo::base {

// Keeps every line in memory: for tests that check what was (or was not) logged.
class RecordingLoggerFactory : public ILoggerFactory {
public:
    struct Line {
        std::string category;
        LogLevel level;
        std::string message;
    };

    std::shared_ptr<ILogger> CreateLogger(std::string_view category) override;

    std::vector<Line> Lines() const;
    // True when some line holds `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    struct State {
        std::mutex mutex;
        std::vector<Line> lines;
    };
    // Shared with the loggers, which may outlive the factory.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tavlo::base
