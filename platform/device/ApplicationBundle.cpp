#include "platform/device/ApplicationBundle.h"

namespace tavlo::device {

ApplicationBundle::ApplicationBundle()
    : values_{{kNameKey, "Tavlo"},
              {kIdentifierKey, "org.tavlo.Tavlo"},
              {kVersionKey, "1.0"},
              {kBuildKey, "1"}}
{}

ApplicationBundle& ApplicationBundle::Main()
{
    static ApplicationBundle bundle;
    return bundle;
}

std::optional<std::string> ApplicationBundle::ObjectForKey(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void ApplicationBundle::SetValue(const std::string& key, std::string value)
{
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
}

void ApplicationBundle::RemoveValue(const std::string& key)
{
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

} // namespace tavlo::device
