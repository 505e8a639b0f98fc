/*
 * Turns log levels and exceptions into text and keeps one shared factory for code that has no
 * logger of its own. The factory is built on first use unless one was set before, and a single
 * mutex guards both paths, so concurrent first callers get the same object.
 */
#include "platform/base/Logger.h"

#include "platform/base/SpdlogLoggerFactory.h"

#include <mutex>

namespace tavlo::base {

std::string_view ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
        return "trace";
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Information:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Critical:
        return "critical";
    case LogLevel::None:
        return "none";
    }
    return "unknown";
}

std::string DescribeException(std::exception_ptr error)
{
    if (!error)
        return "no exception";
    try {
        // An exception_ptr gives no direct access to its object, so it is thrown again and caught
        // here; nothing from it leaves this function.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void ILogger::Error(std::exception_ptr error, std::string_view what)
{
    if (IsEnabled(LogLevel::Error))
        Write(LogLevel::Error, fmt::format("{}: {}", what, DescribeException(error)));
}

namespace {
std::mutex fallbackMutex;
std::shared_ptr<ILoggerFactory> fallbackFactory;
} // namespace

std::shared_ptr<ILoggerFactory> FallbackLoggerFactory()
{
    std::lock_guard lock(fallbackMutex);
    if (!fallbackFactory) {
        SpdlogLoggerFactory::Options options;
        options.console = true;
        fallbackFactory = std::make_shared<SpdlogLoggerFactory>(options);
    }
    return fallbackFactory;
}

// Callers that already hold the earlier factory keep it alive. After a null one, the next
// FallbackLoggerFactory call builds the console default again.
void SetFallbackLoggerFactory(std::shared_ptr<ILoggerFactory> factory)
{
    std::lock_guard lock(fallbackMutex);
    fallbackFactory = std::move(factory);
}

std::shared_ptr<ILogger> FallbackLogger(std::string_view category)
{
    return FallbackLoggerFactory()->CreateLogger(category);
}

} // namespace tavlo::base
