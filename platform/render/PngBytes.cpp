/*
 * Encodes a cairo surface as PNG by having cairo's stream writer append its chunks to a vector,
 * which reaches the callback through the closure pointer.
 */
#include "platform/render/PngBytes.h"

namespace tavlo::render {

std::vector<std::uint8_t> PngBytes(cairo_surface_t* surface)
{
    std::vector<std::uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

} // namespace tavlo::render
