#pragma once

#include <utility>

namespace tavlo::app {

// One value of any type, settable.
template <typename T> class ValueHolder {
public:
    explicit ValueHolder(T value) : Value(std::move(value)) {}
    T Value;
};

} // namespace tavlo::app
