#pragma once

#include <string>

namespace tavlo::viewmodels {

// Where the pictures of guide channels are served from (a setting, never a constant).
class IPictureAddressSource {
public:
    virtual ~IPictureAddressSource() = default;
    virtual std::string PictureBaseAddress() const = 0;
};

} // namespace tavlo::viewmodels
