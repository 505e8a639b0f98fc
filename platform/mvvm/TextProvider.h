#pragma once

#include "platform/mvvm/ResourceManager.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavlo::mvvm {

// Texts looked up when they are shown, through a resource manager. A lookup names the key and
// two optional qualifiers; given qualifiers make the lookup key "namespace.type.name". The
// culture is settable; unset, the user's culture from the environment is used. A key with no
// text in any culture gives an empty text (TryGetText tells the difference). Thread-safe.
class TextProvider {
public:
    explicit TextProvider(std::shared_ptr<const ResourceManager> resources);

    std::optional<std::string> Culture() const;
    void SetCulture(std::optional<std::string> culture);
    // The culture lookups use: the set one, or the environment's.
    std::string EffectiveCulture() const;

    std::string GetText(const std::optional<std::string>& namespaceKey,
                        const std::optional<std::string>& typeKey, const std::string& name) const;
    std::optional<std::string> TryGetText(const std::optional<std::string>& namespaceKey,
                                          const std::optional<std::string>& typeKey,
                                          const std::string& name) const;

    // The text used as a format with positional arguments ("{0} of {1}"). A text that is not a
    // valid format for the arguments throws std::invalid_argument naming the key.
    template <typename... A>
    std::string GetText(const std::optional<std::string>& namespaceKey,
                        const std::optional<std::string>& typeKey, const std::string& name,
                        const A&... formatArguments) const
    {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(formatArguments), ...);
        return Format(GetText(namespaceKey, typeKey, name), store, name);
    }

private:
    static std::string Format(const std::string& format,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& arguments,
                              const std::string& name);

    std::shared_ptr<const ResourceManager> resources_;
    mutable std::mutex mutex_;
    std::optional<std::string> culture_;
};

} // namespace tavlo::mvvm
