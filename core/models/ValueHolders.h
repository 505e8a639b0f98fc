#pragma once

#include <cstdint>

namespace tavlo::models {

// Small value records whose fields are set once by their constructors.
struct ValueHolderA {
    explicit ValueHolderA(float value) : Value(value) {}
    const float Value;
};

struct ValueHolderB {
    explicit ValueHolderB(std::int64_t value) : Value(value) {}
    const std::int64_t Value;
};

struct ValueHolderC {};

struct ValueHolderD {
    ValueHolderD(std::int64_t first, std::int64_t second) : First(first), Second(second) {}
    const std::int64_t First;
    const std::int64_t Second;
};

} // namespace tavlo::models
