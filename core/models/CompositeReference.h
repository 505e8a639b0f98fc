#pragma once

#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::models {

enum class ReferenceKind : std::int32_t { Identifier = 0, Text = 1 };

// One line of text naming a record: "tavlo:<type name>:<kind>:<value>". A text value is
// percent-encoded so that it holds no ':'. The readers parse the text again on every call.
class CompositeReference {
public:
    explicit CompositeReference(std::optional<std::string> text) : text_(std::move(text)) {}
    static CompositeReference FromText(std::optional<std::string> text)
    {
        return CompositeReference(std::move(text));
    }

    static std::string CreateIdentifierReference(std::string_view typeName, const base::Guid& id);
    static std::string CreateTextReference(std::string_view typeName,
                                           const std::optional<std::string>& text);

    // Throws std::invalid_argument naming the text when a kind-0 value is no GUID.
    std::optional<base::Guid> ReferencedId() const;
    std::optional<std::string> ReferencedText() const;
    // The registered record type named by the reference, or none when the name matches no
    // type. Throws std::logic_error when the text does not parse.
    std::optional<std::string> ReferencedType() const;

    // Names of the record types a reference may name.
    static bool IsKnownType(std::string_view typeName);

private:
    std::optional<std::string> text_;
};

} // namespace tavlo::models
