#pragma once

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace tavlo::base {

enum class LogLevel { Trace, Debug, Information, Warning, Error, Critical, None };

std::string_view ToString(LogLevel level);

// The logging interface every service receives. Implementations are thread-safe. Lines that carry
// an address must pass it through RedactAddress first.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual bool IsEnabled(LogLevel level) const = 0;
    virtual void Write(LogLevel level, std::string_view message) = 0;

    template <typename... A> void Trace(fmt::format_string<A...> format, A&&... args)
    {
        Log(LogLevel::Trace, format, std::forward<A>(args)...);
    }
    template <typename... A> void Debug(fmt::format_string<A...> format, A&&... args)
    {
        Log(LogLevel::Debug, format, std::forward<A>(args)...);
    }
    template <typename... A> void Info(fmt::format_string<A...> format, A&&... args)
    {
        Log(LogLevel::Information, format, std::forward<A>(args)...);
    }
    template <typename... A> void Warning(fmt::format_string<A...> format, A&&... args)
    {
        Log(LogLevel::Warning, format, std::forward<A>(args)...);
    }
    template <typename... A> void Error(fmt::format_string<A...> format, A&&... args)
    {
        Log(LogLevel::Error, format, std::forward<A>(args)...);
    }
    // Logs `what` followed by the exception's message (and its type when it is not a std one).
    void Error(std::exception_ptr error, std::string_view what);

    template <typename... A> void Log(LogLevel level, fmt::format_string<A...> format, A&&... args)
    {
        if (IsEnabled(level))
            Write(level, fmt::format(format, std::forward<A>(args)...));
    }
};

class ILoggerFactory {
public:
    virtual ~ILoggerFactory() = default;
    virtual std::shared_ptr<ILogger> CreateLogger(std::string_view category) = 0;
};

// Text of the exception held by `error`, "unknown exception" for a non-standard one.
std::string DescribeException(std::exception_ptr error);

// The process-wide logger factory used where no logger was injected (fire-and-forget failures,
// start-up before the container exists). Defaults to standard error.
std::shared_ptr<ILoggerFactory> FallbackLoggerFactory();
void SetFallbackLoggerFactory(std::shared_ptr<ILoggerFactory> factory);
std::shared_ptr<ILogger> FallbackLogger(std::string_view category);

} // namespace tavlo::base
