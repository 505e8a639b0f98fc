#pragma once

#include "platform/base/DateTime.h"
#include "platform/mvvm/ValueConverter.h"

#include <optional>
#include <string>

namespace tavlo::kit {

// Shows an optional time in the user's local time with a fixed pattern; no time gives no text.
// Patterns use HH, mm, ss (time of day), dd, MM and yyyy (date); other characters are kept.
class OptionalTimeTextConverter
    : public mvvm::ValueConverter<std::optional<base::DateTime>, std::optional<std::string>> {
public:
    explicit OptionalTimeTextConverter(std::string pattern);

    std::optional<std::string> ConvertTime(const std::optional<base::DateTime>& time) const;
    const std::string& Pattern() const { return pattern_; }

protected:
    std::optional<std::string> Convert(const std::optional<base::DateTime>& time,
                                       const std::any& parameter,
                                       const std::string& culture) const override;

private:
    std::string pattern_;
};

// Time of day, as programme rows show it ("20:15").
class OptionalTimeTextConverterA : public OptionalTimeTextConverter {
public:
    OptionalTimeTextConverterA() : OptionalTimeTextConverter("HH:mm") {}
};

// Date and time, as download and history rows show it ("17.12.2026 20:15").
class OptionalTimeTextConverterB : public OptionalTimeTextConverter {
public:
    OptionalTimeTextConverterB() : OptionalTimeTextConverter("dd.MM.yyyy HH:mm") {}
};

} // namespace tavlo::kit
