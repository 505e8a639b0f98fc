#pragma once

#include <string>
#include <vector>

namespace tavlo::net {

// The stream addresses the player tries, in order. When the address's "output" query parameter
// names one of the two known formats ("ts", preferred, and "m3u8"; any letter case), the list
// holds the address for each format, the preferred one first; otherwise only the address itself.
// Every other part of the address and every other query pair is kept as it was.
std::vector<std::string> BuildStreamUrlVariants(const std::string& address);

} // namespace tavlo::net
