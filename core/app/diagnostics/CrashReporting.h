#pragma once

#include "platform/async/Task.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// One file that goes with an error report.
struct ErrorAttachment {
    std::vector<std::uint8_t> Content;
    std::string FileName;
    std::string MimeType;
};

// Where error reports go: the error, optional properties and the attachments, in order.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void TrackError(std::exception_ptr error,
                            std::optional<std::map<std::string, std::string>> properties,
                            std::vector<ErrorAttachment> attachments) = 0;
};

// Produces the diagnostics export attached to every report (the exporter decides what).
class IDiagnosticsExporter {
public:
    virtual ~IDiagnosticsExporter() = default;
    virtual async::Task<std::string> ExportAsync() = 0;
};

// The folder the export file is written to.
class IExportFolderSource {
public:
    virtual ~IExportFolderSource() = default;
    virtual std::filesystem::path ExportFolder() = 0;
};

// Paths the application keeps under fixed keys (the current log file, for one).
class IStoredPathSource {
public:
    virtual ~IStoredPathSource() = default;
    virtual std::optional<std::filesystem::path> GetStoredPath(const std::string& key) = 0;
};

// The MIME type of a file, from its extension (any case); unknown ones are
// "application/octet-stream".
std::string MimeTypeForPath(const std::filesystem::path& path);

} // namespace tavlo::app
