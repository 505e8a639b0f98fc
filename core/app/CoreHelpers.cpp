/*
 * Builds and takes apart two-part text keys, and answers whether a status is ready and whether a
 * moment is recent. Both key readers share one path: they trim the whole key through
 * NormalizeKeyText, split it at each separator and pick a part by position, while MakeCompositeKey
 * joins its texts untrimmed. No state is kept between calls.
 */
#include "core/app/CoreHelpers.h"

#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"

#include <stdexcept>
#include <vector>

namespace tavlo::app {

namespace {

// The result always holds at least one part, even for an empty key, so callers may use front()
// unchecked. Only the outer ends are trimmed: " a | b " gives "a " and " b".
std::vector<std::string> SplitKey(std::string_view key)
{
    const auto text = CoreHelpers::NormalizeKeyText(key);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(CoreHelpers::kKeySeparator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + CoreHelpers::kKeySeparator.size();
    }
}

} // namespace

bool CoreHelpers::HasReadyStatus(const IStatusSource* service)
{
    if (service == nullptr)
        throw std::invalid_argument("HasReadyStatus needs a status service, got none");
    return service->Status() == 1;
}

bool CoreHelpers::HasReadyStatus(const std::shared_ptr<IStatusSource>& service)
{
    return HasReadyStatus(service.get());
}

bool CoreHelpers::IsWithinFiveSeconds(base::DateTime utcTime, const base::IClock& clock)
{
    const auto elapsed = clock.UtcNow() - utcTime;
    // A tick is 100 nanoseconds: 49,999,999 ticks still count as recent, 50,000,000 make exactly
    // 5.0 and do not.
    return static_cast<double>(elapsed.Ticks()) * 1e-7 < 5.0;
}

bool CoreHelpers::IsWithinFiveSeconds(base::DateTime utcTime)
{
    return IsWithinFiveSeconds(utcTime, *base::DefaultClock());
}

std::string CoreHelpers::MakeCompositeKey(const std::optional<std::string>& sourceText,
                                          const std::optional<std::string>& itemText)
{
    // Absent and empty texts give the same key, so reading it back cannot tell them apart.
    std::string key = sourceText.value_or(std::string());
    key += kKeySeparator;
    key += itemText.value_or(std::string());
    return key;
}

std::string CoreHelpers::GetKeyFirstPart(std::string_view key)
{
    return SplitKey(key).front();
}

std::string CoreHelpers::GetKeySecondPart(std::string_view key)
{
    auto parts = SplitKey(key);
    if (parts.size() < 2)
        // Keys may hold stream addresses: the message never carries their credentials.
        throw std::out_of_range("the key \"" + base::RedactText(key) + "\" has no second part");
    // Later parts are dropped: "a|b|c" answers "b".
    return std::move(parts[1]);
}

std::string CoreHelpers::NormalizeKeyText(std::string_view text)
{
    return std::string(base::TrimAsciiSpace(text));
}

} // namespace tavlo::app
