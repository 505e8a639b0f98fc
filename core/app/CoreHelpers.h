#pragma once

#include "core/app/CoreConstants.h"
#include "core/app/IStatusSource.h"
#include "platform/base/Clock.h"
#include "platform/base/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::app {

// Small pure helpers the view models call directly.
class CoreHelpers {
public:
    // Joins the two parts of a composite key.
    static constexpr std::string_view kKeySeparator = kCompositeKeySeparator;

    // True exactly when the service reports status 1. A null service throws
    // std::invalid_argument.
    static bool HasReadyStatus(const IStatusSource* service);
    static bool HasReadyStatus(const std::shared_ptr<IStatusSource>& service);

    // True when `utcTime` lies less than five seconds before the clock's UTC now; a time in the
    // future counts as recent. Callers pass UTC times.
    static bool IsWithinFiveSeconds(base::DateTime utcTime, const base::IClock& clock);
    static bool IsWithinFiveSeconds(base::DateTime utcTime);

    // "<source text>|<item text>"; an absent text contributes nothing.
    static std::string MakeCompositeKey(const std::optional<std::string>& sourceText,
                                        const std::optional<std::string>& itemText);
    // The parts of a composite key, after surrounding white space is trimmed. The first part of
    // a key without separator is the whole key; asking such a key for its second part throws
    // std::out_of_range naming the key.
    static std::string GetKeyFirstPart(std::string_view key);
    static std::string GetKeySecondPart(std::string_view key);

    // ASCII white space trimmed from both ends: the one normalisation of key texts.
    static std::string NormalizeKeyText(std::string_view text);
};

} // namespace tavlo::app
