/*
 * Keeps header fields in the order they were added, checking each on entry so that stored fields
 * can be written out as single lines. Set goes through Add and is held to the same checks.
 */
#include "net/HttpHeaders.h"

#include "platform/base/AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace tavlo::net {

namespace {
bool IsTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}
} // namespace

void HttpHeaders::Add(std::string name, std::string value)
{
    // all_of is true for an empty range, hence the separate test for an empty name.
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar))
        throw std::invalid_argument("not a header name: \"" + name + "\"");
    if (value.find_first_of("\r\n") != std::string::npos || value.find('\0') != std::string::npos)
        throw std::invalid_argument("the value of header \"" + name + "\" holds a line break");
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Set(std::string name, std::string value)
{
    // The new field goes to the end of the list, not to the old one's place.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name)
{
    std::erase_if(fields_, [&](const Field& field) {
        return base::EqualsIgnoringAsciiCase(field.first, name);
    });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const
{
    // With repeated names, the first one added is returned.
    for (const auto& [key, value] : fields_)
        if (base::EqualsIgnoringAsciiCase(key, name))
            return value;
    return std::nullopt;
}

} // namespace tavlo::net
