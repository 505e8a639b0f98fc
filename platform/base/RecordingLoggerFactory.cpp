#include "platform/base/RecordingLoggerFactory.h"

#include <functional>

namespace tavlo::base {

namespace {
class RecordingLogger : public ILogger {
public:
    using Sink = std::function<void(RecordingLoggerFactory::Line)>;
    RecordingLogger(std::string category, Sink sink)
        : category_(std::move(category)), sink_(std::move(sink))
    {}
    bool IsEnabled(LogLevel level) const override { return level != LogLevel::None; }
    void Write(LogLevel level, std::string_view message) override
    {
        sink_({category_, level, std::string(message)});
    }

private:
    std::string category_;
    Sink sink_;
};
} // namespace

std::shared_ptr<ILogger> RecordingLoggerFactory::CreateLogger(std::string_view category)
{
    auto state = state_;
    return std::make_shared<RecordingLogger>(std::string(category), [state](Line line) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back(std::move(line));
    });
}

std::vector<RecordingLoggerFactory::Line> RecordingLoggerFactory::Lines() const
{
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool RecordingLoggerFactory::Contains(std::string_view fragment) const
{
    std::lock_guard lock(state_->mutex);
    for (const auto& line : state_->lines)
        if (line.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

void RecordingLoggerFactory::Clear()
{
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace tavlo::base
