/*
 * Cuts the address into the text before '#', its query and its fragment, swaps the value of the
 * first matching query pair for the other format, and joins the pieces again. An address with no
 * query, no such pair, or an empty or unknown value comes back alone.
 */
#include "net/StreamUrlVariants.h"

#include "platform/base/AsciiText.h"

#include <optional>

namespace tavlo::net {

namespace {
constexpr std::string_view kParameter = "output";
constexpr std::string_view kPreferred = "ts";
constexpr std::string_view kOther = "m3u8";
} // namespace

std::vector<std::string> BuildStreamUrlVariants(const std::string& address)
{
    std::vector<std::string> variants{address};
    const auto fragmentAt = address.find('#');
    const auto beforeFragment = address.substr(0, fragmentAt);
    const std::string fragment = fragmentAt == std::string::npos ? "" : address.substr(fragmentAt);
    const auto queryAt = beforeFragment.find('?');
    if (queryAt == std::string::npos)
        return variants;
    const auto query = beforeFragment.substr(queryAt + 1);

    // Finds the first "output" pair: where its value starts and ends in the query.
    std::optional<std::pair<std::size_t, std::size_t>> value;
    std::size_t start = 0;
    // A last pair has no '&' after it, so its end is clamped to the query's size and the next
    // start passes that size, which ends the loop.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const auto pair = std::string_view(query).substr(start, end - start);
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos &&
            base::EqualsIgnoringAsciiCase(pair.substr(0, equals), kParameter)) {
            // Offsets count from the start of the query: "a=1&output=ts" has start 4 and equals 6,
            // giving {11, 13}, the place of "ts".
            value = {start + equals + 1, end};
            break;
        }
        start = end + 1;
    }
    if (!value)
        return variants;
    const auto current = std::string_view(query).substr(value->first, value->second - value->first);
    if (current.empty())
        return variants;
    const bool preferred = base::EqualsIgnoringAsciiCase(current, kPreferred);
    if (!preferred && !base::EqualsIgnoringAsciiCase(current, kOther))
        return variants;
    const auto rebuilt = beforeFragment.substr(0, queryAt + 1) + query.substr(0, value->first) +
                         std::string(preferred ? kOther : kPreferred) +
                         query.substr(value->second) + fragment;
    // The rebuilt address holds the other format, so it goes last when the original is already the
    // preferred one and first when it is not.
    if (preferred)
        variants.push_back(rebuilt);
    else
        variants.insert(variants.begin(), rebuilt);
    return variants;
}

} // namespace tavlo::net
