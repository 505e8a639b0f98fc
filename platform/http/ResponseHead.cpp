/*
 * Looks up a header field by scanning in order, so the first of several equal names wins.
 */
#include "platform/http/ResponseHead.h"

#include "platform/base/AsciiText.h"

namespace tavlo::http {

// The view points into Fields and must not outlive that entry; an empty value still counts as
// found.
std::optional<std::string_view> ResponseHead::Field(std::string_view name) const
{
    for (const auto& [fieldName, value] : Fields)
        if (base::EqualsIgnoringAsciiCase(fieldName, name))
            return std::string_view(value);
    return std::nullopt;
}

} // namespace tavlo::http
