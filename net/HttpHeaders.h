#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo::net {

// An ordered list of HTTP header fields; names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Throws std::invalid_argument naming the field when the name is not a token or either part
    // holds a line break (a value from outside must never add header lines of its own).
    void Add(std::string name, std::string value);
    // Replaces every field of that name.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);
    std::optional<std::string> Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name).has_value(); }

    const std::vector<Field>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }

private:
    std::vector<Field> fields_;
};

} // namespace tavlo::net
