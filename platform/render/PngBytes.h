#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace tavlo::render {

// The surface encoded as PNG, in memory (pictures served or handed over as bytes). The surface
// stays the caller's.
std::vector<std::uint8_t> PngBytes(cairo_surface_t* surface);

} // namespace tavlo::render
