#pragma once

namespace tavlo::viewmodels {

// The start of the alert for a playlist address the forms refuse; the address follows it.
inline constexpr const char* kRejectedAddressText = "The playlist address is not valid: ";

} // namespace tavlo::viewmodels
