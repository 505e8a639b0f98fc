#pragma once

#include <cstdint>

namespace tavlo::render {

// Approximates a Gaussian blur of `radius` pixels with three box passes each way, in place, on
// premultiplied ARGB32 rows of `stride` bytes.
void BoxBlur(std::uint8_t* data, int width, int height, int stride, double radius);

} // namespace tavlo::render
