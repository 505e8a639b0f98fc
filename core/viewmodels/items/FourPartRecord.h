#pragma once

#include <any>

namespace tavlo::viewmodels {

// Four values handed along together.
class FourPartRecord {
public:
    std::any First;
    std::any Second;
    std::any Third;
    std::any Fourth;
};

} // namespace tavlo::viewmodels
