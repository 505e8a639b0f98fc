#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::ingest {

// A title with two numbers, such as a series episode "Show S02E05" (season, episode).
class NumberedTitle {
public:
    std::optional<std::string> Title;
    std::int32_t First = -1;
    std::int32_t Second = -1;

    bool IsValid() const { return Title && !Title->empty() && First >= 0 && Second >= 0; }
};

// Reads "<title> S<n>E<m>" and "<title> <n>x<m>" titles. Stateless; thread-safe.
class NumberedTitleParser {
public:
    // Nothing when the text is not such a title. Throws std::invalid_argument naming the text when
    // a number does not fit an int32.
    static std::optional<NumberedTitle> ParseNumberedTitle(std::string_view text);
};

} // namespace tavlo::ingest
