/*
 * Adapts the ILogger interface to spdlog. The constructor builds the sinks once and each logger
 * created later shares them, so lines of every category reach the same outputs. A message is
 * redacted and its level mapped in SpdlogLogger, then spdlog checks the level, applies the pattern
 * and hands the line to the sinks. Flush goes to the sinks directly, so it covers all loggers
 * without a list of them.
 */
#include "platform/base/SpdlogLoggerFactory.h"

#include "platform/base/Redaction.h"
#include "platform/base/RollingLogFile.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/systemd_sink.h>

#include <mutex>

namespace tavlo::base {

namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
        return spdlog::level::trace;
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Information:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Critical:
        return spdlog::level::critical;
    case LogLevel::None:
        return spdlog::level::off;
    }
    return spdlog::level::info;
}

class RollingFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit RollingFileSink(RollingLogFile::Options options) : file_(std::move(options)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        // base_sink holds its mutex around sink_it_ and flush_, so one thread at a time reaches
        // file_ through this sink.
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        // The formatter ends the line with a newline; it is stripped together with trailing breaks
        // of the message itself, so "ready\n\n" is appended as "ready".
        std::string_view text(formatted.data(), formatted.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        file_.Append(text);
    }
    void flush_() override { file_.Flush(); }

private:
    RollingLogFile file_;
};

class SpdlogLogger : public ILogger {
public:
    explicit SpdlogLogger(std::shared_ptr<spdlog::logger> logger) : logger_(std::move(logger)) {}
    bool IsEnabled(LogLevel level) const override
    {
        // spdlog orders off above critical, so the threshold test alone would let None pass.
        return level != LogLevel::None && logger_->should_log(ToSpdlog(level));
    }
    // Every sink (the console and the file) gets the line with its credentials removed, whatever
    // the caller remembered to redact.
    void Write(LogLevel level, std::string_view message) override
    {
        // The text goes in as an argument, not as the format string, so braces in it stay literal.
        logger_->log(ToSpdlog(level), "{}", RedactText(message));
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
};

} // namespace

struct SpdlogLoggerFactory::Impl {
    Options options;
    std::vector<spdlog::sink_ptr> sinks;
    bool journal = false;
};

SpdlogLoggerFactory::SpdlogLoggerFactory(Options options) : impl_(std::make_shared<Impl>())
{
    impl_->options = options;
    if (options.console) {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        impl_->sinks.push_back(console);
    }
    if (options.logFolder) {
        RollingLogFile::Options fileOptions;
        fileOptions.folder = *options.logFolder;
        fileOptions.maxFileBytes = options.maxFileBytes;
        fileOptions.maxFiles = options.maxFiles;
        impl_->sinks.push_back(std::make_shared<RollingFileSink>(std::move(fileOptions)));
    }
    // The journal listens on this socket when it runs; without it nothing would arrive.
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception. The check
    // runs once, so a socket that appears later does not add the sink.
    if (options.journalIdentifier && std::filesystem::exists(options.journalSocket, error)) {
        impl_->sinks.push_back(
            std::make_shared<spdlog::sinks::systemd_sink_mt>(*options.journalIdentifier));
        impl_->journal = true;
    }
}

SpdlogLoggerFactory::~SpdlogLoggerFactory()
{
    Flush();
}

std::shared_ptr<ILogger> SpdlogLoggerFactory::CreateLogger(std::string_view category)
{
    auto logger = std::make_shared<spdlog::logger>(std::string(category), impl_->sinks.begin(),
                                                   impl_->sinks.end());
    logger->set_level(ToSpdlog(impl_->options.minimumLevel));
    // This sets the formatter of the shared sinks, so a different pattern for one logger would
    // change the lines of all of them.
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %n: %v");
    // Warnings and above are flushed at once; lower levels may stay buffered until Flush or the
    // destructor.
    logger->flush_on(spdlog::level::warn);
    return std::make_shared<SpdlogLogger>(std::move(logger));
}

bool SpdlogLoggerFactory::WritesToJournal() const
{
    return impl_->journal;
}

void SpdlogLoggerFactory::Flush()
{
    for (auto& sink : impl_->sinks)
        sink->flush();
}

} // namespace tavlo::base
