#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::device {

// The application's own information (name, identifier, version, build), as texts by key. The
// executable may replace values at start-up (from its build); readers look them up by key.
// Thread-safe.
class ApplicationBundle {
public:
    static constexpr const char* kNameKey = "ApplicationName";
    static constexpr const char* kIdentifierKey = "ApplicationIdentifier";
    static constexpr const char* kVersionKey = "ApplicationVersion";
    static constexpr const char* kBuildKey = "ApplicationBuild";

    static ApplicationBundle& Main();

    std::optional<std::string> ObjectForKey(const std::string& key) const;
    void SetValue(const std::string& key, std::string value);
    void RemoveValue(const std::string& key);

private:
    ApplicationBundle();
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

} // namespace tavlo::device
