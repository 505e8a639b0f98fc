#pragma once

#include <any>
#include <cstdint>

namespace tavlo::app {

// Plain records of loosely typed parts; they store and return their members only.

struct ReferencePair {
    std::any First;
    std::any Second;
};

struct PlainRecordA {
    std::any PartA;
    std::any PartB;
    std::any PartC;
    std::int32_t Number = 0;
    std::any PartD;
};

struct PlainRecordB {
    std::any First;
    std::any Second;
};

} // namespace tavlo::app
