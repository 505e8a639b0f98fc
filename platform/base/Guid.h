#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::base {

// A 16-byte identifier, the key of every persisted entity. Its text form is 36 lowercase
// characters, hyphenated 8-4-4-4-12.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    // Random (version 4).
    static Guid NewGuid();
    // Time-ordered (version 7: milliseconds since 1970 in the high bits, random below), so that
    // new keys land at the end of an index instead of all over it.
    static Guid NewSequential();
    // Throws std::invalid_argument naming the text when it is not a GUID. Accepts upper case
    // and surrounding braces.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    static constexpr Guid Empty() { return Guid(); }
    bool IsEmpty() const { return *this == Guid(); }

    const Bytes& ToBytes() const { return bytes_; }
    std::string ToString() const;

    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes bytes_{};
};

} // namespace tavlo::base

template <> struct std::hash<tavlo::base::Guid> {
    std::size_t operator()(const tavlo::base::Guid& guid) const noexcept
    {
        std::size_t hash = 1469598103934665603ull;
        for (auto byte : guid.ToBytes())
            hash = (hash ^ byte) * 1099511628211ull;
        return hash;
    }
};
